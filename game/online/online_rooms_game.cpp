/*
 * Runs one client's view of a started game. Database answers enter through async, are matched by
 * request id and end in takeNode, which stores the node and raises kNodeUpdate; applyGameNode then
 * works on the shared GameNodeState, and signal routes the numbers raised to the virtual
 * reactions. Changes leave by two ways: writeData puts a whole document under the node's "data",
 * while jumps, drops, chat and exits go to the room service as calls. Once endGame has set over_,
 * async ignores further answers and step passes no more turns.
 */
#include "game/online/online_rooms_game.h"

#include "engine/base/log.h"
#include "engine/cloud/auth_client.h"
#include "engine/cloud/database_client.h"
#include "engine/core/game.h"
#include "engine/sys/dialogs.h"
#include "game/i18n/translator.h"
#include "game/online/game_time_bars.h"
#include "game/online/game_turns.h"
#include "game/online/online_game_seat.h"
#include "game/online/online_rooms_chat.h"
#include "game/online/online_rooms_game_plain.h"
#include "game/online/online_rooms_intent.h"
#include "game/online/map_difference.h"
#include "game/online/room_requests.h"
#include "game/online/room_screens.h"
#include "game/online/server_value.h"
#include "game/ui/fonts.h"

namespace qv::game {

namespace {

using nlohmann::json;

constexpr const char* kLog = "online game";

// The plain seats stand in a row above the bottom of the room.
constexpr double kSeatFirstX = 100;
// Seat centres stand at x 100, 350, 600 and so on, as onGameStart multiplies this by the number of
// seats already made.
constexpr double kSeatSpacing = 250;
constexpr double kSeatsAboveBottom = 250;

}  // namespace

void OnlineRooms_game::create() {
  myUid = game().service<AuthClient>().userId();
  // The intent has to be read during creation: it destroys itself one frame after the new screen
  // starts.
  roomID = OnlineRooms_intentRoomID(game());
  game_url = OnlineRooms_intentGameUrl(game());
  myTimestamp_ref = roomID + "/players/" + myUid;
  if (roomID.empty() || game_url.empty()) {
    // Nothing to follow: the way out at once rather than a table that never fills.
    endGame("no room or game address was handed over");
  } else {
    request_match_once = game().service<DatabaseClient>().read(game_url, roomID);
  }
  // Set in both cases, which is harmless without an address because writePresence then skips its
  // write and only sets the timer again.
  setTimer(kPresenceTimer, 1);
}

void OnlineRooms_game::destroyed() { stopListening(); }

void OnlineRooms_game::stopListening() {
  if (request_match != kNoRequest) game().service<DatabaseClient>().stopListening(request_match);
  // Resetting the id lets this be called twice, as happens when endGame is followed by destroyed.
  request_match = kNoRequest;
}

void OnlineRooms_game::writePresence() {
  if (!roomID.empty() && !game_url.empty())
    game().service<DatabaseClient>().write(game_url, myTimestamp_ref, Firebase_DataBase_ServerValue_TIMESTAMP());
  setTimer(kPresenceTimer, kPresenceFrames);
}

void OnlineRooms_game::timer(int slot) {
  switch (slot) {
    case kPresenceTimer: writePresence(); break;
    case kTurnRepeatTimer:
      // The timer is set again only inside this test, so the repetition stops by itself as soon as
      // the turn has moved on or the game is over.
      if (myTurn() && !over_ && turnInPlay()) {
        // A pass whose write is under way or done waits for its echo; a refused one goes again.
        if (!turnAnswered()) raise(game_signal::kTurnRanOut);
        setTimer(kTurnRepeatTimer, kTurnRepeatFrames);
      }
      break;
    default: break;
  }
}

void OnlineRooms_game::async(const AsyncEvent& event) {
  if (event.kind != AsyncKind::Database || over_) return;
  if (event.id == request_match_once && request_match_once != kNoRequest) {
    // The id is cleared before the answer is handled, so the request no longer counts as pending
    // whatever the handler does.
    request_match_once = kNoRequest;
    firstReadAnswered(event);
  } else if (event.id == request_match && request_match != kNoRequest) {
    // The listening keeps its id, unlike the single reads, because one listen brings many
    // deliveries.
    delivered(event);
  } else if (dataWrites_.erase(event.id) > 0) {
    // The erase in the condition does two things at once: it tells whether the write was one of
    // this controller's and forgets it, so each write is answered once.
    dataWriteAnswered(event);
  } else if (event.id == request_readAgain_ && request_readAgain_ != kNoRequest) {
    request_readAgain_ = kNoRequest;
    readAgainAnswered(event);
  }
}

void OnlineRooms_game::dataWriteAnswered(const AsyncEvent& event) {
  if (event.status == AsyncStatus::Completed) return;
  logLine(kLog, "room " + roomID + ": the write of the game's document was refused (HTTP " +
                    std::to_string(event.httpStatus) + "); reading the node again");
  // The write did not land, so the turn must stop counting as answered; otherwise the repeat timer
  // would keep waiting for an echo that cannot come.
  answeredTurn.reset();
  readNodeAgain();
}

void OnlineRooms_game::readNodeAgain() {
  // Several refused writes share one read while it is under way.
  if (request_readAgain_ != kNoRequest) return;
  request_readAgain_ = game().service<DatabaseClient>().read(game_url, roomID);
}

void OnlineRooms_game::readAgainAnswered(const AsyncEvent& event) {
  if (event.status != AsyncStatus::Completed) {
    logLine(kLog, "room " + roomID + ": reading the node again failed (HTTP " + std::to_string(event.httpStatus) +
                      "); the listener goes on");
    // A failed second read does not end the game, unlike a failed first one, since the listener is
    // still in place to bring the next document.
    return;
  }
  if (!event.value.is_object()) {
    OnlineGameSeat_forget(game());
    endGame("the game node is gone");
    return;
  }
  // The listener may have brought a later document meanwhile: server times only grow.
  const json* data = mapAt(event.value, "data");
  // Without a data map the iterator is default-made and belongs to no container, so the next line
  // must test data before it compares written with data->end().
  const auto written = data ? data->find("timestamp") : json::const_iterator();
  // With 5000 already held, a read holding 4000 is dropped, while one holding 5000 is applied
  // again. A document without a numeric timestamp cannot be compared and is applied.
  if (timestamp && data && written != data->end() && written->is_number() && written->get<double>() < *timestamp) return;
  takeNode(event.value);
  if (!over_) onNodeReadAgain();
}

void OnlineRooms_game::firstReadAnswered(const AsyncEvent& event) {
  if (event.status != AsyncStatus::Completed) {
    endGame("the first read of the game node failed (HTTP " + std::to_string(event.httpStatus) + ")");
    return;
  }
  // The seat is checked before listening begins, so a player the node does not seat never follows
  // the game.
  if (!gameNodeSeats(event.value, myUid)) {
    raise(game_signal::kNotInvited);
    return;
  }
  request_match = game().service<DatabaseClient>().listen(game_url, roomID);
  // The node must be stored before kGameStart is raised, because onGameStart builds the seats from
  // node_ and compares them with playerTurn. firstRead drops only after both signals have been
  // raised.
  takeNode(event.value);
  raise(game_signal::kGameStart);
  firstRead = false;
}

void OnlineRooms_game::delivered(const AsyncEvent& event) {
  if (event.status != AsyncStatus::Completed) {
    // An ended listening says nothing about the node itself, so the remembered seat is kept here;
    // it is forgotten below, where the delivery shows that the node no longer exists.
    endGame("the listening to the game node ended (" + event.type + ")");
    return;
  }
  if (!event.value.is_object()) {
    OnlineGameSeat_forget(game());
    endGame("the game node is gone");
    return;
  }
  takeNode(event.value);
}

void OnlineRooms_game::takeNode(json node) {
  // node_ takes over the value passed in, and matchData keeps the same node as text, so the two
  // must be changed together.
  node_ = std::move(node);
  matchData = node_.dump();
  raise(game_signal::kNodeUpdate);
}

void OnlineRooms_game::endGame(const std::string& why) {
  // Several failures can arrive for one game; this guard lets only the first show the message and
  // change the screen.
  if (over_) return;
  over_ = true;
  logLine(kLog, "room " + roomID + ": " + why + "; the game has ended for this player");
  stopListening();
  // A repeat left running would fire for a game that is no longer followed.
  stopTimer(kTurnRepeatTimer);
  onGameEnded();
}

void OnlineRooms_game::step() {
  if (over_ || !turnInPlay() || !turnRanOut(*this, timerActive(kTurnRepeatTimer))) return;
  // This also locks the move button, which reads iCanMove, so the player cannot move while the
  // pass is being written.
  iCanMove = false;
  // The first pass is raised on the next line; this timer brings the following attempts, 60 frames
  // apart, until the turn changes or turnTaken stops it.
  setTimer(kTurnRepeatTimer, kTurnRepeatFrames);
  raise(game_signal::kTurnRanOut);
}

void OnlineRooms_game::signal(int number) {
  switch (number) {
    case game_signal::kNodeUpdate: onNodeUpdate(); break;
    case game_signal::kGameStart: onGameStart(); break;
    case game_signal::kTurnChanged: onTurnChanged(); break;
    case game_signal::kDocumentWritten: onDocumentWritten(); break;
    case game_signal::kPlayerLeft: onPlayerLeft(); break;
    case game_signal::kJumpTurn: onJumpTurn(); break;
    case game_signal::kDropPlayer: onDropPlayer(); break;
    case game_signal::kNotInvited: onNotInvited(); break;
    case game_signal::kPlayersRefreshed: onPlayersRefreshed(); break;
    case game_signal::kTurnRanOut: onTurnRanOut(); break;
    default: break;
  }
}

void OnlineRooms_game::onNodeUpdate() { applyGameNode(*this, node_, *this); }

OnlineRooms_game_player* OnlineRooms_game::seatOf(const std::string& uid) {
  OnlineRooms_game_player* found = nullptr;
  game().world().each<OnlineRooms_game_player>([&](OnlineRooms_game_player& seat) {
    // The found test keeps the first match if two seats carry the same uid; with no match the
    // result stays null.
    if (!found && seat.uid == uid) found = &seat;
  });
  return found;
}

void OnlineRooms_game::onGameStart() {
  const json* data = node_.is_object() && node_.contains("data") ? &node_["data"] : nullptr;
  // The order is emptied before the node is checked, so a node without a usable order list leaves
  // no earlier order behind.
  players_order.clear();
  if (!data || !data->is_object() || !data->contains("order") || !(*data)["order"].is_array()) return;
  double a = 0;
  for (const json& uid : (*data)["order"]) {
    // An entry that is not text is skipped without using up a place: a counts the seats made, so
    // the row has no gap.
    if (!uid.is_string()) continue;
    auto seat = game().create<OnlineRooms_game_player>(kSeatFirstX + kSeatSpacing * a,
                                                       game().roomHeight() - kSeatsAboveBottom);
    seat->uid = uid.get<std::string>();
    seat->myTurn = seat->uid == playerTurn;
    players_order.push_back(seat->uid);
    ++a;
  }
}

void OnlineRooms_game::onTurnChanged() {
  game().world().each<OnlineRooms_game_player>([&](OnlineRooms_game_player& seat) {
    seat.myTurn = seat.uid == playerTurn;
  });
}

void OnlineRooms_game::onPlayerLeft() {
  // var_change holds the uid of the player who left. A player without a seat here is passed over.
  if (OnlineRooms_game_player* seat = seatOf(var_change)) seat->destroy();
  if (aloneAfterOneLeft(players)) {
    game().dialogs().showMessage("Player Left, Your are alone, go to out...");
    deleteNode();
    game().gotoScreen(room_screens::kMenu);
  }
  jumpTurnIfHolderLeft();
}

void OnlineRooms_game::jumpTurnIfHolderLeft() {
  // A player who leaves out of turn changes nothing about the turn, so no call is sent.
  if (var_change != playerTurn) return;
  const std::string next = OnlineRooms_nextTurn(*this);
  if (next != playerTurn) onlineRoom_game_jumpTurn(next);
}

void OnlineRooms_game::onJumpTurn() {
  // With nobody else present, or the seat order still unknown, there is no turn to move to.
  const std::string next = OnlineRooms_nextTurn(*this);
  // The two tests cover different cases: an empty name means no successor is known, an equal one
  // means the turn would return to its holder.
  if (next.empty() || next == playerTurn) return;
  onlineRoom_game_jumpTurn(next);
}

void OnlineRooms_game::onDropPlayer() { onlineRoom_game_dropPlayer(var_change); }

void OnlineRooms_game::onNotInvited() {
  game().dialogs().showMessage("Not Invited To This Match");
  game().gotoScreen(room_screens::kMenu);
}

void OnlineRooms_game::onPlayersRefreshed() {
  // One reference serves all seats: the newest presence time among the players. Ages are thus
  // differences between stored times and do not depend on this device's clock. With a newest time
  // of 20000, a seat last heard from at 17000 is 3000 behind.
  const std::optional<double> freshest = freshestPresence(players);
  game().world().each<OnlineRooms_game_player>([&](OnlineRooms_game_player& seat) {
    const auto it = players.find(seat.uid);
    // A seat with no numeric presence keeps its earlier pair of times.
    if (it == players.end() || !it->is_number()) return;
    seat.timestamp = it->get<double>();
    seat.timestamp_ref = freshest;
  });
}

void OnlineRooms_game::onTurnRanOut() {
  // Reached from step when the time first runs out and from the repeat timer afterwards, so the
  // passed document is built afresh from the latest node on each attempt.
  const auto data = passedTurnData(node_, OnlineRooms_nextTurn(*this), passDropsLastMove());
  if (!data) {
    logLine(kLog, "room " + roomID + ": the turn ran out but the node holds no document to pass");
    return;
  }
  writeData(*data);
}

void OnlineRooms_game::onChat(const json& messages) {
  game().world().each<OnlineRooms_Chat>([&](OnlineRooms_Chat& chat) { chat.list_msg = messages; });
}

void OnlineRooms_game::onGameEnded() {
  game().dialogs().showMessage(Trans("Error") + "\n" + Trans("The game has ended"));
  game().gotoScreen(menuScreen());
}

const char* OnlineRooms_game::menuScreen() const { return room_screens::kMenu; }

RequestId OnlineRooms_game::writeData(const json& data) {
  const RequestId id = game().service<DatabaseClient>().write(game_url, roomID + "/data", data);
  // The id must be remembered, or async would not recognise the answer and a refused write would
  // never lead to a fresh read.
  dataWrites_.insert(id);
  // The turn is marked as answered as soon as the write is sent, not when it is confirmed;
  // dataWriteAnswered takes the mark back on refusal.
  answerTurn();
  return id;
}

void OnlineRooms_game::deleteNode() {
  OnlineGameSeat_forget(game());
  game().service<DatabaseClient>().remove(game_url, roomID);
}

void OnlineRooms_game::draw(Canvas& canvas) {
  const TextStyle left = normalText(canvas, HAlign::Left, VAlign::Top);
  canvas.drawText(kClockTextX, kClockTextY, "Turn Time:", left);
  // Without a clock value only the label is drawn.
  if (const auto clock = turnClock())
    OnlineRooms_draw_rectangle_timestamp(canvas, kClockTextX, kClockBarY, kClockBarWidth, limit_ms_moveTime, *clock);
  // The clock is advanced after the bar is drawn, once for each draw, so it moves between
  // deliveries too.
  advanceClock();
}

RequestId OnlineRooms_game::sendGameCall(const room_call::RoomCall& call) { return sendRoomCall(game(), call); }

void OnlineRooms_game::onlineRoom_game_chat(const std::string& msg) {
  sendGameCall(room_call::onlineRoom_game_chat(roomCallToken(game()), address(), msg));
}

RequestId OnlineRooms_game::onlineRoom_game_jumpTurn(const std::string& newPlayerTurn) {
  return sendGameCall(room_call::onlineRoom_game_jumpTurn(roomCallToken(game()), address(), newPlayerTurn));
}

RequestId OnlineRooms_game::onlineRoom_game_dropPlayer(const std::string& player) {
  return sendGameCall(room_call::onlineRoom_game_dropPlayer(roomCallToken(game()), address(), player));
}

RequestId OnlineRooms_game::onlineRoom_game_exit() {
  // The seat is forgotten when the exit is sent, without waiting for the service to answer.
  OnlineGameSeat_forget(game());
  return sendGameCall(room_call::onlineRoom_game_exit(roomCallToken(game()), address()));
}

}  // namespace qv::game
