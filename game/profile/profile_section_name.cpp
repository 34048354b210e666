/*
 * Shows the nickname under the picture and lets the player edit it in place. A press on the mark
 * or the text starts an entry through a keyboard entity, which reports back by signals: each text
 * change is limited and shown, and the end of the entry stores and publishes the name. The text
 * follows the picture's x and fade, so step() places it anew each frame.
 */
#include "game/profile/profile_section_name.h"

#include <cmath>

#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/profile/profile_files.h"
#include "game/profile/profile_section_my_pic.h"
#include "game/table/profile_nickname.h"
#include "game/profile/profile_section_press.h"
#include "game/profile/profile_section_record.h"
#include "game/services/sound_adapter.h"
#include "game/ui/fonts.h"
#include "game/ui/keyboard.h"
#include "game/ui/popup.h"

namespace qv::game {

void ProfileSection_name::create() {
  sprite = game().canvas().findSprite("Spr_icon_edit");
  xscale = yscale = kScale;
  // The text's centre is kept apart from x, because placeMark() moves x to the edit mark's place.
  textX = x;
  textY = y;
  nickname = Profile_shownNickname(Profile_nickname(game()));
  placeMark();
}

TextStyle ProfileSection_name::textStyle() const {
  TextStyle style = bigText(game().canvas());
  style.alpha = alpha;
  return style;
}

// The canvas measures unscaled text.
double ProfileSection_name::textWidth() const {
  const TextStyle style = textStyle();
  return game().canvas().textWidth(nickname, style) * style.xscale;
}

void ProfileSection_name::placeMark() {
  const auto pic = game().world().find<ProfileSection_myPic>();
  if (pic) textX = pic->x;
  const SpriteInfo* mark = game().canvas().spriteInfo(sprite);
  const double markW = mark ? mark->width * xscale : 0;
  // Half the text plus half the mark to the right of the text's centre: with textX 540, a text 200
  // wide and a mark 40 wide, x is 660.
  x = textX + textWidth() / 2 + markW / 2;
  alpha = pic ? pic->fade : 1;
}

bool ProfileSection_name::pressedOnText() const {
  const Input::Pointer& p = game().input().pointer();
  if (!p.pressed || Popup_isOn() || ProfileSection_pictureAway(game())) return false;
  const double w = textWidth();
  const TextStyle style = textStyle();
  // While the nickname is empty, as right after editing starts, "M" supplies the height of a line.
  const double h = game().canvas().textHeight(nickname.empty() ? "M" : nickname, style) * style.yscale;
  return std::abs(p.roomX - textX) <= w / 2 && std::abs(p.roomY - textY) <= h / 2;
}

void ProfileSection_name::step() {
  placeMark();
  if (!ProfileSection_pressedAtHome(*this) && !pressedOnText()) return;
  Sound_Adapter_play(kSoundClick, kClickPriority, false);
  // Emptied before the branch, so characters typed earlier are not left over for a new entry.
  game().input().typedText().clear();
  if (editing) {
    finish();
  } else {
    startEditing();
  }
}

void ProfileSection_name::startEditing() {
  editing = true;
  // The old name is not kept: ending the entry without typing gives the default name, not the
  // previous one.
  nickname.clear();
  setTimer(kBlinkTimer, kBlinkFrames);
  entry = game().create<keyboard>(0, 0);
  entry->change = {refAs<Entity>(), kTextChanged};
  entry->finish = {refAs<Entity>(), kFinished};
}

void ProfileSection_name::timer(int slot) {
  if (slot != kBlinkTimer || !editing) return;
  colour = colour == colours::white ? colours::yellow : colours::white;
  setTimer(kBlinkTimer, kBlinkFrames);
}

void ProfileSection_name::signal(int number) {
  switch (number) {
    case kTextChanged:
      if (keyboard* k = entry.get()) {
        nickname = Profile_limitNickname(k->text);
        // The limited text is written back so that the keyboard goes on from what is shown, not
        // from the characters cut off.
        if (nickname != k->text) k->text = nickname;
      }
      placeMark();
      break;
    case kFinished: finish(); break;
    default: break;
  }
}

void ProfileSection_name::finish() {
  // Reached from a press, the keyboard's signal and destroyed(). The flag is cleared first, so a
  // further call, even one made while the keyboard is being destroyed, does nothing and the name
  // is stored once.
  if (!editing) return;
  editing = false;
  stopTimer(kBlinkTimer);
  colour = colours::white;
  if (keyboard* k = entry.get()) {
    // Reads the text from the keyboard itself, before destroying it, so a change not yet signalled
    // still counts.
    nickname = Profile_limitNickname(k->text);
    k->finishRun = true;
    k->destroy();
  }
  if (nickname.empty()) nickname = Trans(profile_files::kDefaultNickname);
  Profile_store(game(), "nickname", nickname);
  ProfileSection_publish(game(), "nickname", nickname);
  placeMark();
}

void ProfileSection_name::draw(Canvas& canvas) {
  canvas.drawText(textX, textY, nickname, textStyle());
  Entity::draw(canvas);
}

// Removing the entity in the middle of an entry keeps what was typed; without an open entry this
// does nothing.
void ProfileSection_name::destroyed() { finish(); }

}  // namespace qv::game
