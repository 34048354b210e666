/*
 * Asks the room service for a rematch room and announces it through the game node. The name and
 * rules are fixed once in create(), so each repeat sends the same data. One request is out at a
 * time: async() either writes the new id and ends the entity, or has retryLater() arm the timer
 * that sends again.
 */
#include "game/online/dominoes_online_winner_creating.h"

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "game/match/dominoes_controller.h"
#include "game/online/dominoes_online_create.h"
#include "game/online/online_rooms_game.h"
#include "game/online/room_replies.h"
#include "game/online/room_requests.h"
#include "game/online/game_turns.h"
#include "game/rules/match_state.h"

namespace qv::game {

namespace {

constexpr const char* kLog = "rematch";

}  // namespace

void Dominoes_Online_winner_creating::create() {
  name = Dominoes_Online_profileNickname(game());
  const auto controller = Dominoes_controller_get();
  // Without a match controller the room is made with rules number 0.
  const int rules = controller ? rules::Rules_number(controller->rules()) : 0;
  matchInitData = {{"rules", rules}, {"maxPlayers", kMaxPlayers}};
  send();
}

void Dominoes_Online_winner_creating::send() { request = onlineRoom_create(name, false, matchInitData); }

void Dominoes_Online_winner_creating::timer(int slot) {
  if (slot == kRetryTimer) send();
}

void Dominoes_Online_winner_creating::retryLater(const std::string& why) {
  const int frames = retry_.nextFrames();
  logLine(kLog, "the rematch room was not made (" + why + "), sent again in " + std::to_string(frames) + " frames");
  setTimer(kRetryTimer, frames);
}

void Dominoes_Online_winner_creating::async(const AsyncEvent& event) {
  // The kNoRequest test keeps an event bearing that id from matching while nothing is out.
  if (event.kind != AsyncKind::Http || request == kNoRequest || event.id != request) return;
  request = kNoRequest;
  if (event.status != AsyncStatus::Completed) {
    retryLater("no answer");
    return;
  }
  // Status 200 alone is not enough: a body without a readable room id is retried like any other
  // failure.
  const auto roomID = event.httpStatus == kHttpOk ? readCreatedRoomID(event.body) : std::nullopt;
  if (!roomID) {
    retryLater("HTTP " + std::to_string(event.httpStatus));
    return;
  }
  if (auto gameController = game().world().find<OnlineRooms_game>()) gameController->writeData(rematchData(*roomID));
  destroy();
}

}  // namespace qv::game
