#include "game/online/dominoes_online_matchmaking_waiting_request.h"

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "game/online/dominoes_online_matchmaking_waiting.h"
#include "game/online/online_rooms_intent.h"
#include "game/online/room_replies.h"
#include "game/online/room_requests.h"
#include "game/profile/profile_files.h"

namespace qv::game {

namespace {
constexpr const char* kLog = "rooms";
}  // namespace

void Dominoes_Online_Matchmaking_waiting_request::create() {
  OnlineRooms_button_request::create();
  persistent = true;
  nickname = Profile_nickname(game());
}

void Dominoes_Online_Matchmaking_waiting_request::start(int rulesOfTheGame) {
  rules = rulesOfTheGame;
  send({{"rules", rules}, {"maxPlayers", kMaxPlayers}});
}

void Dominoes_Online_Matchmaking_waiting_request::send(const nlohmann::json& matchInitData) {
  request = onlineRoom_create(nickname, false, matchInitData);
  // Nothing went out (no room service): no reply will come to answer.
  if (request == kNoRequest) onFailed();
}

void Dominoes_Online_Matchmaking_waiting_request::async(const AsyncEvent& event) {
  if (event.kind != AsyncKind::Http || request == kNoRequest || event.id != request) return;
  if (event.status != AsyncStatus::Completed) {
    // A create that got no answer is a failure like any other: the base would wait for ever.
    request = kNoRequest;
    raise(kFailed);
    return;
  }
  reply_ = event.body;
  OnlineRooms_button_request::async(event);
}

void Dominoes_Online_Matchmaking_waiting_request::signal(int number) {
  switch (number) {
    case kSucceeded: onCreated(); break;
    case kFailed: onFailed(); break;
    default: break;
  }
}

void Dominoes_Online_Matchmaking_waiting_request::onCreated() {
  const auto roomID = readCreatedRoomID(reply_);
  if (!roomID) {
    onFailed();
    return;
  }
  logLine(kLog, "room " + *roomID + " is open for others to find the player");
  auto intent = game().create<OnlineRooms_intent>(0, 0);
  intent->roomID = *roomID;
  auto waiting = game().create<Dominoes_Online_Matchmaking_waiting>(0, 0);
  waiting->rules = rules;
  // The waiting read it as it was made; left here it would hand this room to the next room
  // controller made on this screen.
  intent->destroy();
  destroy();
}

void Dominoes_Online_Matchmaking_waiting_request::onFailed() {
  const int frames = retry_.nextFrames();
  logLine(kLog, "the waiting room was not made; again in " + std::to_string(frames) + " frames, without a player limit");
  setTimer(kRetryTimer, frames);
}

void Dominoes_Online_Matchmaking_waiting_request::timer(int slot) {
  if (slot == kRetryTimer) send({{"rules", rules}});
}

void Dominoes_Online_Matchmaking_waiting_request::screenStart() {
  if (!Dominoes_Online_Matchmaking_waiting::keepsWaitingOn(game().screen().name)) destroy();
}

}  // namespace qv::game
