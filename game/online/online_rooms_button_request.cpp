/*
 * Ties a button's lock to one HTTP request. A press on the unlocked button reaches onPress(),
 * where a derived kind stores the id of its call; async() picks out the reply with that id, frees
 * the button and raises the outcome for the kind's signal() to act on.
 */
#include "game/online/online_rooms_button_request.h"

#include "engine/core/game.h"
#include "game/online/room_replies.h"
#include "game/ui/fonts.h"

namespace qv::game {

namespace {

const Colour kFace = Colour::rgb(236, 228, 204);
const Colour kLockedFace = Colour::rgb(150, 146, 136);
const Colour kLabel = Colour::rgb(30, 40, 34);

}  // namespace

void OnlineRooms_button_request::create() {
  // The position is the button's centre, so the box reaches 75 to each side and 28 up and down.
  setBox(-kWidth / 2, -kHeight / 2, kWidth / 2, kHeight / 2);
}

void OnlineRooms_button_request::async(const AsyncEvent& event) {
  if (event.kind != AsyncKind::Http || request == kNoRequest || event.id != request) return;
  if (event.status != AsyncStatus::Completed) return;
  // Cleared before the signal is raised, so its handler finds no request pending.
  request = kNoRequest;
  raise(event.httpStatus == kHttpOk ? kSucceeded : kFailed);
}

bool OnlineRooms_button_request::pressedOn() const {
  const Input::Pointer& p = game().input().pointer();
  return p.pressed && containsPoint(p.roomX, p.roomY);
}

bool OnlineRooms_button_request::heldOn() const {
  const Input::Pointer& p = game().input().pointer();
  return p.held && containsPoint(p.roomX, p.roomY);
}

void OnlineRooms_button_request::step() {
  // Settled anew in each frame before the press is looked at, so a value written to `locked` from
  // elsewhere lasts only until here.
  locked = request != kNoRequest || lockedByState();
  if (!locked && pressedOn()) onPress();
}

void OnlineRooms_button_request::draw(Canvas& canvas) {
  const Rect box = boundingBox();
  canvas.fillRect(box.x, box.y, box.x + box.w, box.y + box.h, locked ? kLockedFace : faceColour());
  canvas.outlineRect(box.x, box.y, box.x + box.w, box.y + box.h, 2, kLabel);
  drawLabel(canvas);
}

Colour OnlineRooms_button_request::faceColour() const { return kFace; }

void OnlineRooms_button_request::drawLabel(Canvas& canvas) const {
  TextStyle style = normalText(canvas);
  style.colour = kLabel;
  canvas.drawText(x, y, text, style);
}

}  // namespace qv::game
