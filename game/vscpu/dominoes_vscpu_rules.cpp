/*
 * Runs a tappable card for one rule set and the localized title of the choice. step() advances the
 * pulse that draw() uses to size the badge, then turns a press inside the card into a hand-over.
 * The chosen rules go into the shared globals and into an intent entity before the screen changes,
 * and the stage list picks them up from there.
 */
#include "game/vscpu/dominoes_vscpu_rules.h"

#include <algorithm>

#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/vscpu/intent.h"
#include "game/online/dominoes_online_matchmaking_waiting_popup.h"
#include "game/ui/screen_names.h"
#include "game/services/sound_adapter.h"
#include "game/ui/fonts.h"
#include "game/ui/popup.h"
#include "game/vscpu/vscpu_progress.h"

namespace qv::game {
namespace {

constexpr double kPulseTop = 0.6;

const char* descriptionKey(int rules) {
  switch (rules) {
    case 1: return "gameplay_block";
    case 2: return "gameplay_fives";
    default: return "gameplay_draw";
  }
}

}  // namespace

void Dominoes_vsCPU_rules::create() {
  const Canvas& canvas = game().canvas();
  holder_ = canvas.findSprite("Spr_rules_holder");
  picture_ = canvas.findSprite("Spr_rules");
  name_ = canvas.findSprite("Spr_lettering_rules");
  // create() gives the entity itself no sprite, so the press area is set by hand; it has the size
  // of the rectangle that draw() fills.
  setBox(-kRowWidth / 2, -kRowHeight / 2, kRowWidth / 2, kRowHeight / 2);
}

void Dominoes_vsCPU_rules::step() {
  pulse_ = Tweetline_nullnulljumpjump(tween, kPulseSpeed, "", 0.5, kPulseTop);
  const Input::Pointer& p = game().input().pointer();
  // The pulse above keeps running under an open popup; only the press is held back.
  if (!p.pressed || Popup_isOn() || !containsPoint(p.roomX, p.roomY)) return;
  game().create<Dominoes_Online_Matchmaking_waiting_popup>(0, 0)->rules = rules;
  Sound_Adapter_play(kSoundClick, kClickPriority, false);
  // The stage list takes the intent's number first and falls back on this global, so both carry
  // the same rules.
  vsCPU_globals().vsCPU_rules = rules;
  intent_withRules(rules);
  game().gotoScreen(screens::kStageList);
}

void Dominoes_vsCPU_rules::draw(Canvas& canvas) {
  canvas.fillRect(x - kRowWidth / 2, y - kRowHeight / 2, x + kRowWidth / 2, y + kRowHeight / 2, colours::black, 0.18);
  const double px = x - kRowWidth / 2 + kBadgeInset + kBadgeDiameter / 2;
  const SpriteInfo* holder = canvas.spriteInfo(holder_);
  // Scales by the longer side, so a holder that is not square still fits the diameter. Without
  // sprite info the scale is just pulse_ / kPulseTop.
  const double natural = holder ? std::max(holder->width, holder->height) : kBadgeDiameter;
  const double badge = kBadgeDiameter / natural * pulse_ / kPulseTop;
  canvas.drawSprite(holder_, 0, px, y, badge, badge);
  canvas.drawSprite(picture_, rules, px, y, badge * kPictureInBadge, badge * kPictureInBadge);
  // The name starts where the description does.
  if (const SpriteInfo* name = canvas.spriteInfo(name_))
    canvas.drawSprite(name_, rules + 3 * Translator_index(), x + kTextX + name->originX * kNameScale, y + kNameY,
                      kNameScale, kNameScale);
  TextStyle text = normalText(canvas, HAlign::Left, VAlign::Top);
  text.wrapWidth = kTextWidth;
  canvas.drawText(x + kTextX, y + kDescriptionY, Trans(descriptionKey(rules)), text);
}

void vsCPU_Lettering_chooseRules::create() {
  sprite = game().canvas().findSprite("Spr_lettering_chooseRules");
  xscale = yscale = kScale;
  depth = -1;
}

// Read again on each step, so the lettering follows a change of language while it is on screen.
void vsCPU_Lettering_chooseRules::step() { frame = Translator_index(); }

}  // namespace qv::game
