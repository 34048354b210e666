/*
 * Slides the back buttons into place and turns a press or a back key into a screen change. A press
 * passes pressedNow, which each layer answers in its own coordinates, and ends in goBack; a key
 * enters at backByKey, which may open a question and hand it `room_`.
 */
#include "game/profile/room_back.h"

#include "engine/core/game.h"
#include "game/ui/screen_names.h"
#include "game/services/sound_adapter.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/popup.h"
#include "game/ui/view_scaler.h"
#include "game/profile/popup_leave_match.h"

namespace qv::game {

void RoomBack::create() {
  sprite = game().canvas().findSprite("Spr_button_back");
  room_ = screens::kMainMenu;
  xscale = yscale = kScale;
}

bool RoomBack::pressedNow() const {
  const Input::Pointer& p = game().input().pointer();
  return p.pressed && containsPoint(p.roomX, p.roomY);
}

void RoomBack::goBack() {
  playClickSound();
  game().gotoScreen(room_);
}

void RoomBack::backByKey() {
  if (!askBeforeLeaving) {
    goBack();
    return;
  }
  if (!game().world().exists<Popup_leaveMatch>()) game().create<Popup_leaveMatch>(0, 0)->room_ = room_;
}

void RoomBack::step() {
  // Each frame covers a tenth of the remaining way: 100 units off becomes 90, then 81.
  x += (ViewScaler_getLeft() - x) / kSlide;
  if (!Popup_holdsBackArrow() && pressedNow()) goBack();
}

void RoomBack_gui::create() {
  RoomBack::create();
  x = kStartX;
}

bool RoomBack_gui::pressedNow() const { return isPressed_gui(*this); }

void RoomBack_gui::step() {
  x += (0 - x) / kSlide;
  if (!Popup_holdsBackArrow() && pressedNow()) goBack();
}

void RoomBack_gui::drawGui(Canvas& canvas) {
  canvas.drawSprite(sprite, 0, x, y, xscale, yscale, angle, colour, alpha);
}

}  // namespace qv::game
