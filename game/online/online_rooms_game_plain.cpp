/*
 * Supplies the seats and buttons of the plain game. The buttons look up the controller in the
 * world each time they need it and keep no pointer to it. A move builds the next document from the
 * controller's node and hands it to writeData; the returned id keeps the button busy until the
 * answer reaches async.
 */
#include "game/online/online_rooms_game_plain.h"

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/sys/dialogs.h"
#include "game/online/game_time_bars.h"
#include "game/online/game_turns.h"
#include "game/online/room_screens.h"

namespace qv::game {

namespace {

const Colour kTurnDot = Colour::rgb(220, 40, 40);

// Gives null when the world holds no controller, which the callers have to check.
OnlineRooms_game* gameController(Game& game) { return game.world().find<OnlineRooms_game>().get(); }

}  // namespace

void OnlineRooms_game_player::draw(Canvas& canvas) {
  if (myTurn) canvas.fillCircle(x, y - kTurnDotLift, kTurnDotRadius, kTurnDot);
  // Both times stay unset until the controller's onPlayersRefreshed finds a presence for this uid,
  // and no bar is drawn before that. The reference grows by a frame's time with each draw, so a
  // silent player's gap widens between updates: 20000 against 17000 starts at 3000 of the 10000
  // limit.
  if (timestamp && timestamp_ref) {
    OnlineRooms_draw_rectangle_timestamp(canvas, x - kPresenceWidth / 2, y + kPresenceBelow, kPresenceWidth,
                                         kPresenceLimitMs, *timestamp_ref - *timestamp);
    *timestamp_ref += GameNodeState::kFrameMs;
  }
}

void OnlineRooms_game_move::create() {
  OnlineRooms_button_request::create();
  text = "Move";
}

bool OnlineRooms_game_move::lockedByState() const {
  const OnlineRooms_game* controller = gameController(game());
  return request_setNode != kNoRequest || !controller || !controller->iCanMove;
}

void OnlineRooms_game_move::onPress() {
  OnlineRooms_game* controller = gameController(game());
  // These conditions are tested again because step calls this even when the button is locked.
  if (!controller || request_setNode != kNoRequest) return;
  if (!controller->myTurn()) {
    game().dialogs().showMessage("Not Your Turn");
    return;
  }
  if (!controller->iCanMove) {
    game().dialogs().showMessage("You Cant Move");
    return;
  }
  const auto data = passedTurnData(controller->node(), OnlineRooms_nextTurn(*controller), false);
  if (!data) {
    logLine("online game", "the move has no document to pass on");
    return;
  }
  request_setNode = controller->writeData(*data);
}

void OnlineRooms_game_move::step() {
  // Locked looks locked; a press on it still says why it cannot move.
  locked = lockedByState();
  if (request_setNode == kNoRequest && pressedOn()) onPress();
}

void OnlineRooms_game_move::async(const AsyncEvent& event) {
  // A refused write frees the button as well; whether it unlocks then depends on iCanMove.
  if (event.kind == AsyncKind::Database && event.id == request_setNode) request_setNode = kNoRequest;
}

void OnlineRooms_game_exit::create() {
  OnlineRooms_button_request::create();
  text = "Exit";
  target = room_screens::kMenu;
}

void OnlineRooms_game_exit::onPress() {
  if (OnlineRooms_game* controller = gameController(game())) controller->onlineRoom_game_exit();
  game().gotoScreen(target);
}

}  // namespace qv::game
