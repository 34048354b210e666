/*
 * Reads the kept seat, asks the database whether the player still sits there, and ends in an
 * offer, a forgotten seat or another try. create() arms a timer slot that leads to check() and its
 * read; async() takes the answer and either destroys the entity or arms the same slot again. The
 * pop-up then acts without the entity that made it.
 */
#include "game/online/online_game_return.h"

#include "engine/base/log.h"
#include "engine/cloud/auth_client.h"
#include "engine/cloud/database_client.h"
#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/online/firebase_functions_call.h"
#include "game/online/online_rooms_intent.h"
#include "game/online/room_calls.h"
#include "game/online/room_screens.h"

namespace qv::game {
namespace {

// A refusal of the read: the node's read access goes with its "players", so the player is out
// (or the node is gone).
bool refusedAsNotAPlayer(const AsyncEvent& event) {
  // Other failures, such as a 500, say nothing about the seat and are left to the retry in
  // async().
  return event.status == AsyncStatus::Failed && (event.httpStatus == 401 || event.httpStatus == 403);
}

}  // namespace

void OnlineGame_return::create() {
  const auto kept = OnlineGameSeat_kept(game());
  if (!kept) {
    destroy();
    return;
  }
  seat_ = *kept;
  setTimer(kCheckTimer, 1);
}

void OnlineGame_return::timer(int slot) {
  if (slot == kCheckTimer) check();
}

void OnlineGame_return::check() {
  // The answer is judged by uid, and OnlineGameSeat_stillListed says false for an empty one, so a
  // read before the sign-in could cost the player the kept seat.
  if (game().service<AuthClient>().userId().empty()) {
    setTimer(kCheckTimer, kSignInPollFrames);
    return;
  }
  request_ = game().service<DatabaseClient>().read(seat_.game_url, seat_.roomID);
}

void OnlineGame_return::async(const AsyncEvent& event) {
  // Takes in just the answer to its own latest read; the id is cleared next, so the same answer is
  // not handled twice.
  if (event.kind != AsyncKind::Database || event.id != request_) return;
  request_ = kNoRequest;
  const std::string& uid = game().service<AuthClient>().userId();
  if (event.status == AsyncStatus::Completed) {
    if (OnlineGameSeat_stillListed(event.value, uid)) {
      offer();
    } else {
      logLine("online", "the kept game " + seat_.roomID + " no longer seats this player");
      OnlineGameSeat_forget(game());
    }
    destroy();
    return;
  }
  if (refusedAsNotAPlayer(event)) {
    logLine("online", "the kept game " + seat_.roomID + " is no longer this player's to read");
    OnlineGameSeat_forget(game());
    destroy();
    return;
  }
  logLine("online", "the kept game " + seat_.roomID + " could not be read; trying again");
  setTimer(kCheckTimer, kRetryFrames);
}

void OnlineGame_return::offer() {
  auto popup = game().create<Popup_OnlineGame_return>(0, 0);
  // The pop-up gets its own copy because async() destroys this entity right after the offer.
  popup->seat = seat_;
  popup->title = Trans("online_game_return_title");
  popup->text = Trans("online_game_return_text");
  popup->H = Popup_OnlineGame_return::kHeight;
}

// A yes leaves the seat in the data folder, and so does a number that is neither answer; a no is
// what removes it.
void Popup_OnlineGame_return::signal(int number) {
  if (number == kConfirmed) {
    OnlineRooms_goToRoom(game(), room_screens::kOnlineGame, seat.roomID, seat.game_url);
    return;
  }
  if (number != kDeclined) return;
  // Leaving for good: the others need not wait for this seat's silence to drop it.
  const auto call = room_call::onlineRoom_game_exit("", {seat.roomID, seat.game_url});
  Firebase_Functions_callNamed(call.function, call.body);
  OnlineGameSeat_forget(game());
}

}  // namespace qv::game
