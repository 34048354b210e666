/*
 * Creates a room over the network, from the press to the move into its lobby. A press copies the
 * toggle's choice and sends; async matches the reply by request id and either changes screen or
 * arms the retry timer, whose firing sends again with the same stored nickname and privacy. While
 * that timer runs, the button counts as locked by state.
 */
#include "game/online/online_rooms_create.h"

#include "engine/base/log.h"
#include "engine/cloud/database_client.h"
#include "engine/core/game.h"
#include "engine/sys/dialogs.h"
#include "game/online/online_rooms_intent.h"
#include "game/profile/profile_files.h"
#include "game/online/room_replies.h"
#include "game/online/room_requests.h"
#include "game/online/room_screens.h"

namespace qv::game {

namespace {

constexpr const char* kLog = "rooms";

}  // namespace

void OnlineRooms_create_private::step() {
  OnlineRooms_button_request::step();
  text = private_ ? "private" : "public";
}

void OnlineRooms_create::create() {
  OnlineRooms_button_request::create();
  text = "Create Room";
  // With an empty record path no read is made, so the nickname stays empty and a press gets the
  // waiting message.
  const std::string record = Profile_recordPath(game());
  DatabaseClient& db = game().service<DatabaseClient>();
  if (!record.empty()) nicknameRead_ = db.read(db.mainInstance(), record + "/nickname");
}

void OnlineRooms_create::onPress() {
  if (nickname.empty()) {
    game().dialogs().showMessage("Not Ready, Wait a moment");
    return;
  }
  const auto toggle = game().world().find<OnlineRooms_create_private>();
  // The choice is copied at the press, so flipping the toggle during a retry pause does not change
  // the create being repeated. Without a toggle in the world the room is public.
  private_ = toggle && toggle->private_ != 0;
  send();
}

void OnlineRooms_create::send() {
  // The plain menu's rooms carry no match settings.
  request = onlineRoom_create(nickname, private_, nlohmann::json::object());
}

void OnlineRooms_create::retryLater(const std::string& why) {
  const int frames = retry_.nextFrames();
  logLine(kLog, "room create failed (" + why + "), again in " + std::to_string(frames) + " frames");
  setTimer(kRetryTimer, frames);
}

void OnlineRooms_create::timer(int slot) {
  if (slot == kRetryTimer) send();
}

void OnlineRooms_create::async(const AsyncEvent& event) {
  if (event.kind == AsyncKind::Database && event.id == nicknameRead_) {
    nicknameRead_ = kNoRequest;
    if (event.status != AsyncStatus::Completed) logLine(kLog, "the player's nickname could not be read");
    else if (event.value.is_string()) nickname = event.value.get<std::string>();
    else logLine(kLog, "the player has no nickname yet");
    return;
  }
  if (event.kind != AsyncKind::Http || request == kNoRequest || event.id != request) return;
  // Cleared before the outcome is judged, so the failure paths too leave no request pending when
  // the retry timer sends the next one.
  request = kNoRequest;
  if (event.status != AsyncStatus::Completed) return retryLater("no answer");
  if (event.httpStatus != kHttpOk) return retryLater("HTTP " + std::to_string(event.httpStatus));
  const auto roomID = readCreatedRoomID(event.body);
  if (!roomID) return retryLater("the reply names no room");
  retry_.reset();
  OnlineRooms_goToRoom(game(), room_screens::kLobby, *roomID);
}

}  // namespace qv::game
