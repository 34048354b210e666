/*
 * Turns presses on the leaderboard's buttons into calls on the board, and draws the buttons with
 * the board's alpha so they fade together. The shared endStep decides whether a press counts, and
 * each kind's press() says what it does. Since press() runs only after that check, it uses the
 * board without testing it again. The tabs and the location switch ask for a new ranking, while OK
 * signals the board to close.
 */
#include "game/ranking/leaderboard_buttons.h"

#include "engine/core/game.h"
#include "game/art/art_kit.h"
#include "game/i18n/translator.h"
#include "game/ranking/leaderboard.h"
#include "game/services/sound_adapter.h"
#include "game/profile/profile_files.h"
#include "game/ui/fonts.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/popup_ok.h"

namespace qv::game {
namespace {

const Colour kSelectedTint = Colour::rgb(128, 128, 128);

std::string countryOfPlayer(Game& game) { return Profile_country(game).value_or(""); }

}  // namespace

bool Leaderboard_button::boardShown() const {
  const Leaderboard* b = board.get();
  // As soon as the board starts to leave, its buttons stop taking presses, so a second press on OK
  // does nothing.
  return b && !b->paused && !b->exit_;
}

void Leaderboard_button::endStep() {
  // A button whose board is already gone removes itself.
  if (!board) {
    destroy();
    return;
  }
  if (boardShown() && isPressed_gui(*this)) press();
}

void Leaderboard_period::create() {
  sprite = game().canvas().findSprite(kPicture);
}

std::string Leaderboard_period::labelKey() const {
  if (key == "MONTH") return "leaderboard_period_month";
  if (key == "TOTAL") return "leaderboard_period_year";
  return "leaderboard_period_week";
}

void Leaderboard_period::press() {
  // The selected tab ignores presses, so the same ranking is not cleared and requested again.
  if (selected) return;
  playClickSound();
  board->choosePeriod(key);
}

void Leaderboard_period::drawGui(Canvas& canvas) {
  if (!boardShown()) return;
  const double a = board->alpha;
  const Colour tint = selected ? kSelectedTint : colours::white;
  if (sprite != kNoSprite) {
    canvas.drawSprite(sprite, static_cast<int>(frame), x, y, 1, 1, 0, tint, a);
  } else {
    canvas.fillRect(x - kFallbackWidth / 2, y - 30, x + kFallbackWidth / 2, y + 30, tint, a);
  }
  TextStyle label = normalText(canvas);
  label.alpha = a;
  const std::string text = Trans(labelKey());
  // A long label ("За всё время") shrinks to stay inside its tab.
  const SpriteInfo* info = canvas.spriteInfo(sprite);
  // On the 150 px fallback tab 134 px are left for the label; a text 201 px wide is then drawn at
  // about 0.67.
  const double room = (info ? info->width : kFallbackWidth) - kLabelMargin;
  const double width = canvas.textWidth(text, label);
  if (width > room) label.xscale = label.yscale = room / width;
  canvas.drawText(x, y, text, label);
}

void Leaderboard_location::create() {
  sprite = game().canvas().findSprite(kPicture);
  country = countryOfPlayer(game());
  if (!country.empty()) spr_flag_ = Art_flag(game(), country);
}

void Leaderboard_location::press() {
  playClickSound();
  // The switch flips first because key() reads it: with country "ES", going from worldwide to
  // local asks for "ES". Without a country the key stays empty either way.
  local = !local;
  board->chooseLocation(key());
}

void Leaderboard_location::drawGui(Canvas& canvas) {
  if (!boardShown()) return;
  const double a = board->alpha;
  if (sprite != kNoSprite) canvas.drawSprite(sprite, 0, x, y, 1, 1, 0, colours::white, a);
  TextStyle text = normalText(canvas);
  text.colour = colours::black;
  text.alpha = a;
  // Without a country both states are the worldwide ranking, and say so.
  if (local || country.empty()) {
    canvas.drawText(x, y, Trans("Worldwide"), text);
    return;
  }
  // A country without a flag picture shows its code alone, centred.
  if (spr_flag_ == kNoSprite) {
    canvas.drawText(x, y, country, text);
    return;
  }
  // The code beside its flag: the flag alone on the plain button read as a stray picture.
  canvas.drawText(x - kFlagRight / 2, y, country, text);
  canvas.drawSprite(spr_flag_, 0, x + kFlagRight, y, kFlagScale, kFlagScale, 0, colours::white, a);
}

void Leaderboard_ok::create() {
  sprite = game().canvas().findSprite(kPicture);
  xscale = yscale = kBaseScale;
}

void Leaderboard_ok::step() {
  // The size is worked out anew from the base each step, between 0.495 and 0.55, so the pulse does
  // not build up.
  xscale = yscale = kBaseScale * Tweetline_nullnulljumpjump(tween_, 0.3, "", 0.9, 1);
}

void Leaderboard_ok::press() {
  playClickSound();
  board->raise(Leaderboard::kClose);
}

void Leaderboard_ok::drawGui(Canvas& canvas) {
  if (!boardShown()) return;
  drawButton(canvas, sprite, x, y, xscale, board->alpha, "OK");
}

}  // namespace qv::game
