#include "game/online/online_matchmaking_start.h"

#include <cstdio>

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "game/online/dominoes_online_matchmaking_controller.h"
#include "game/online/online_rooms_intent.h"
#include "game/online/room_replies.h"
#include "game/online/room_requests.h"
#include "game/profile/profile_files.h"
#include "game/ui/screen_names.h"

namespace qv::game {

namespace {

constexpr const char* kLog = "lobby";

}  // namespace

void OnlineMatchmaking_start::create() {
  persistent = true;
  visible = false;
}

bool OnlineMatchmaking_start::ready() const {
  // The start-up and the wait for the sign-in change screen on their own: the lobby opens after.
  const std::string& screen = game().screen().name;
  return !roomCallToken(game()).empty() && screen != screens::kInit && screen != screens::kFirstTimeOpenLoading;
}

void OnlineMatchmaking_start::step() {
  if (begun_ || !ready()) return;
  begun_ = true;
  // The portraits show the nickname of the public record. Without a profile there is no nickname
  // of the player's own to put there, and the record keeps whatever it holds.
  if (Profile_exists(game())) Profile_publishNickname(game());
  if (createRoom) {
    sendCreate();
    return;
  }
  openLobby(roomID);
}

void OnlineMatchmaking_start::sendCreate() {
  create_ = onlineRoom_create(Profile_nickname(game()), false, {{"rules", rules}, {"maxPlayers", maxPlayers}});
}

void OnlineMatchmaking_start::timer(int slot) {
  if (slot == kRetryTimer) sendCreate();
}

void OnlineMatchmaking_start::retryLater(const std::string& why) {
  const int frames = retry_.nextFrames();
  logLine(kLog, "room create failed (" + why + "), again in " + std::to_string(frames) + " frames");
  setTimer(kRetryTimer, frames);
}

void OnlineMatchmaking_start::async(const AsyncEvent& event) {
  if (event.kind != AsyncKind::Http || create_ == kNoRequest || event.id != create_) return;
  create_ = kNoRequest;
  if (event.status != AsyncStatus::Completed) return retryLater("no answer");
  if (event.httpStatus != kHttpOk) return retryLater("HTTP " + std::to_string(event.httpStatus));
  const auto created = readCreatedRoomID(event.body);
  if (!created) return retryLater("the reply names no room");
  std::printf("room %s\n", created->c_str());
  std::fflush(stdout);
  openLobby(*created);
}

void OnlineMatchmaking_start::openLobby(const std::string& room) {
  OnlineRooms_goToRoom(game(), kOnlineMatchmakingScreen, room);
  destroy();
}

}  // namespace qv::game
