/*
 * Turns presses on the room buttons into calls to the room service. What they show and send is
 * read from the room controller found in the world, and the changes they ask for reach the lobby
 * through its later polls. The start and confirmation buttons remove themselves on success; after
 * a failure they stay for another try.
 */
#include "game/online/online_rooms_controls.h"

#include "engine/core/game.h"
#include "game/online/lobby_rules.h"
#include "game/online/online_rooms_controller.h"
#include "game/online/room_requests.h"
#include "game/online/room_screens.h"
#include "game/ui/fonts.h"

namespace qv::game {

namespace {

OnlineRooms_controller* roomController(Game& game) { return game.world().find<OnlineRooms_controller>().get(); }

}  // namespace

void OnlineRooms_startRequest::create() {
  OnlineRooms_button_request::create();
  text = "Start";
}

void OnlineRooms_startRequest::onPress() {
  OnlineRooms_controller* room = roomController(game());
  if (!room) return;
  std::vector<PortraitView> views;
  for (const OnlineRooms_viewer* p : room->portraits()) views.push_back({p->uid, p->listed, p->confirmed});
  const std::vector<std::string> players = startRequestPlayers(views);
  // No players means no start is allowed: nothing is sent and the button stays unlocked.
  if (players.empty()) return;
  request = onlineRoom_startRequest(players);
}

void OnlineRooms_startRequest::signal(int number) {
  if (number != kSucceeded) return;
  // Emptying the controller's status makes the next record's status count as a change, so a room
  // that is "waiting" again gets this button back through onWaiting().
  if (OnlineRooms_controller* room = roomController(game())) room->startRequestSent();
  destroy();
}

void OnlineRooms_confirmation::onPress() { request = onlineRoom_confirmation(accepts()); }

void OnlineRooms_confirmation::signal(int number) {
  if (number == kSucceeded) destroy();
}

void OnlineRooms_confirmation::drawLabel(Canvas& canvas) const {
  canvas.drawText(x, y - kLabelLift, text, normalText(canvas));
}

void OnlineRooms_confirmation_accept::create() {
  OnlineRooms_button_request::create();
  text = "Accept";
}

void OnlineRooms_confirmation_refuse::create() {
  OnlineRooms_button_request::create();
  text = "Refuse";
}

void OnlineRooms_private::step() {
  const OnlineRooms_controller* room = roomController(game());
  // Follows the controller's copy, so the label turns once a poll brings the new value.
  text = room && room->private_ ? "Make public" : "Make private";
  OnlineRooms_button_request::step();
}

void OnlineRooms_private::onPress() {
  const OnlineRooms_controller* room = roomController(game());
  if (room) request = onlineRoom_setPrivate(room->private_ == 0);
}

void OnlineRooms_remove::create() {
  OnlineRooms_button_request::create();
  text = "Remove";
}

void OnlineRooms_remove::step() {
  // Held, not pressed: the call repeats each frame the finger stays on it.
  if (heldOn()) request = onlineRoom_remove();
  // The base step() is not run, so neither onPress() nor the lock on a pending request applies
  // here.
  locked = false;
}

void OnlineRooms_exit::create() {
  OnlineRooms_button_request::create();
  text = "Exit";
}

void OnlineRooms_exit::onPress() {
  // Sent first, since the call goes through the controllers of the screen being left.
  onlineRoom_exit();
  game().gotoScreen(room_screens::kMenu);
}

}  // namespace qv::game
