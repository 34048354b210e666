/*
 * Cycles through the colours and sends the chosen one. The index is the only state: step advances
 * it and restarts the timer, and both the drawing and the delayed send read it.
 */
#include "game/online/online_rooms_my_color.h"

#include "engine/core/game.h"
#include "game/online/room_requests.h"
#include "game/ui/fonts.h"
#include "game/ui/gui_coordinates.h"

namespace qv::game {

namespace {

// Colour numbers hold blue in the high byte and red in the low one.
Colour fromColourNumber(int n) { return Colour::rgb(static_cast<std::uint8_t>(n & 0xFF), static_cast<std::uint8_t>((n >> 8) & 0xFF),
                     static_cast<std::uint8_t>((n >> 16) & 0xFF)); }

}  // namespace

void OnlineRooms_myColor::step() {
  if (!isPressedNear_room(x, y, kRadius)) return;
  // The remainder wraps the last index, 5, back to 0.
  ind = (ind + 1) % static_cast<int>(colors.size());
  setTimer(kSendTimer, kSendDelayFrames);
}

void OnlineRooms_myColor::timer(int slot) {
  // The colour is read when the timer fires, so the latest choice is sent.
  if (slot == kSendTimer) onlineRoom_setUserInitData({{"color", color()}});
}

void OnlineRooms_myColor::draw(Canvas& canvas) {
  canvas.drawText(x, y - 80, "My Color", normalText(canvas));
  canvas.fillCircle(x, y, kRadius, fromColourNumber(color()));
  canvas.outlineCircle(x, y, kRadius, 2, colours::white);
}

}  // namespace qv::game
