#include "game/online/online_room_matchmaking_waiting.h"

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "game/online/room_state.h"

namespace qv::game {

void OnlineRoom_Matchmaking_waiting::create() {
  persistent = true;
  OnlineRooms_controller::create();
  // Made after its room's reply came back, which may be after the player left for a screen it
  // does not stay on.
  if (!keepsOn(game().screen().name)) leaveSoon();
}

void OnlineRoom_Matchmaking_waiting::screenStart() {
  if (!keepsOn(game().screen().name)) leaveSoon();
}

void OnlineRoom_Matchmaking_waiting::timer(int slot) {
  if (slot == kRemovalTimer) {
    // Nothing is sent: the room service drops a viewer that stopped polling.
    destroy();
    return;
  }
  OnlineRooms_controller::timer(slot);
}

void OnlineRoom_Matchmaking_waiting::signal(int number) {
  switch (number) {
    case room_signal::kRecordReceived:
    case room_signal::kViewerAdded:
    case room_signal::kRoomGone:
      OnlineRooms_controller::signal(number);
      break;
    default: break;
  }
}

void OnlineRoom_Matchmaking_waiting::onViewerAdded() {
  // The first poll reports the player's own arrival in the room it made.
  if (found_ || var_change.empty() || var_change == myUid) return;
  found_ = true;
  onSomeoneArrived();
}

void OnlineRoom_Matchmaking_waiting::onRoomGone() {
  logLine("rooms", "room " + roomID + " is gone; nobody will find the player there");
  leaveSoon();
}

}  // namespace qv::game
