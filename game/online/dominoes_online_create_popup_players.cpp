/*
 * Lets the player tap through a new room's settings and hands them to the create button. The
 * choices are small integers that also serve as picture frames or table indexes, so a tap only
 * changes a number and the next drawing follows it. Each end step runs the base pop-up first and
 * then looks for a press on a choice. The confirm signal passes the three numbers to the button
 * held in creator, which does the sending.
 */
#include "game/online/dominoes_online_create_popup_players.h"

#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/online/dominoes_online_create.h"
#include "game/services/sound_adapter.h"
#include "game/ui/fonts.h"
#include "game/ui/gui_coordinates.h"

namespace qv::game {
namespace {

constexpr double kPictureScale = 0.75;
constexpr double kTitleScale = 0.9;
constexpr double kDescriptionY = 45;
constexpr double kDescriptionStep = 40;
constexpr double kDescriptionWidth = 560;

const char* const kRulesLines[] = {"online_config_draw_line", "online_config_block_line", "online_config_fives_line"};

}  // namespace

int Dominoes_Online_nextMaxPlayers(int maxPlayers) {
  const int next = maxPlayers - 1;
  return next < Dominoes_Online_create_popup_players::kFewestPlayers ? Dominoes_Online_create_popup_players::kMostPlayers
                                                                       : next;
}

void Dominoes_Online_create_popup_players::create() {
  Popup_ask::create();
  H = kHeight;
  // drawGui puts the lettering picture and the description lines in place of the base title and
  // text.
  title_draw = false;
  text_draw = false;
  const Canvas& canvas = game().canvas();
  lettering_ = canvas.findSprite("Spr_lettering_createRoom");
  privacy_spr = canvas.findSprite("Spr_privacy");
  rules_spr = canvas.findSprite("Spr_rules");
  players_spr = canvas.findSprite("Spr_players");
}

// Centres stand 170 apart with a radius of 90, so neighbours overlap by 10 along the row; the
// else-if order gives a press there to the left one, and one press changes one choice.
void Dominoes_Online_create_popup_players::takeChoicePress() {
  const double cy = y + kChoiceY;
  if (isPressedNear_gui(x - kChoiceStep, cy, kChoiceRadius)) {
    private_ = 1 - private_;
  } else if (isPressedNear_gui(x, cy, kChoiceRadius)) {
    // Wraps 2 back to 0, which keeps the value a valid index into kRulesLines.
    rules = (rules + 1) % kRuleSets;
  } else if (isPressedNear_gui(x + kChoiceStep, cy, kChoiceRadius)) {
    maxPlayers = Dominoes_Online_nextMaxPlayers(maxPlayers);
  } else {
    // A press beside the pictures changes nothing and makes no click.
    return;
  }
  playClickSound();
}

void Dominoes_Online_create_popup_players::endStep() {
  Popup_ask::endStep();
  if (acceptsPress()) takeChoicePress();
}

void Dominoes_Online_create_popup_players::signal(int number) {
  if (number != kConfirmed) return;
  // The button is held by reference and may be gone by now; then nothing is sent.
  if (Dominoes_Online_create* button = creator.get()) button->sendCreate(private_, rules, maxPlayers);
}

std::vector<std::string> Dominoes_Online_create_popup_players::description() const {
  return {Trans(private_ ? "online_config_private_description" : "online_config_public_description"),
          Trans(kRulesLines[rules]), "- " + std::to_string(maxPlayers) + Trans("players_max")};
}

void Dominoes_Online_create_popup_players::drawChoice(Canvas& canvas, double dx, const std::string& label,
                                                      SpriteId picture, int frame) const {
  const double cx = x + dx;
  const double cy = y + kChoiceY;
  TextStyle style = normalText(canvas);
  style.alpha = alpha;
  canvas.drawText(cx, cy - kLabelAbove, label, style);
  canvas.drawSprite(picture, frame, cx, cy, kPictureScale, kPictureScale, 0, colours::white, alpha);
}

void Dominoes_Online_create_popup_players::drawGui(Canvas& canvas) {
  if (paused) return;
  Popup_ask::drawGui(canvas);
  canvas.drawSprite(lettering_, Translator_index(), x, title_y, kTitleScale, kTitleScale, 0, colours::white, alpha);
  drawChoice(canvas, -kChoiceStep, Trans(private_ ? "online_config_private" : "online_config_public"), privacy_spr,
             private_);
  drawChoice(canvas, 0, Trans("online_config_rules"), rules_spr, rules);
  // Frames run against the count: 4 players show frame 0, 3 show frame 1 and 2 show frame 2.
  drawChoice(canvas, kChoiceStep, Trans("online_config_players"), players_spr, kMostPlayers - maxPlayers);
  TextStyle line = normalText(canvas, HAlign::Left);
  line.alpha = alpha;
  double lineY = y + kDescriptionY;
  for (const std::string& text : description()) {
    TextStyle fitted = line;
    // Squeezes only a line that is too wide: one of 700 gets 0.8 of its xscale and fills 560. The
    // style is copied for each line, so the squeeze does not carry over to the next.
    if (const double w = canvas.textWidth(text, fitted); w > kDescriptionWidth) fitted.xscale *= kDescriptionWidth / w;
    canvas.drawText(x - kDescriptionWidth / 2, lineY, text, fitted);
    lineY += kDescriptionStep;
  }
}

}  // namespace qv::game
