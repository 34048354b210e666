/*
 * Sends the room service's requests for the running game. Each wrapper pairs the current token
 * with a body from room_call, and all of them end in sendRoomCall, which puts the function's name
 * after the base address. Create and search go out once and need no room; the others go through
 * sendForEachRoom, once for each room controller in the world, with the request id noted on that
 * controller.
 */
#include "game/online/room_requests.h"

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "game/online/firebase_functions_call.h"
#include "game/online/online_rooms_controller.h"
#include "game/online/onlinerooms_token_listener.h"

namespace qv::game {

namespace {

using nlohmann::json;

// A room-bound call for every room controller present, on that controller's behalf.
template <class Build>
RequestId sendForEachRoom(Build build) {
  Game& game = Game::current();
  // Read once before the loop, so the calls of one round carry the same token.
  const std::string token = roomCallToken(game);
  // Stays kNoRequest when there is no room controller, and then nothing is sent.
  RequestId last = kNoRequest;
  game.world().each<OnlineRooms_controller>([&](OnlineRooms_controller& room) {
    last = sendRoomCall(game, build(token, room.roomID));
    // Each room keeps its own id. With two rooms the caller gets back only the second's, so the
    // first can be matched only through its room's list.
    if (last != kNoRequest) room.requests.push_back(last);
  });
  return last;
}

}  // namespace

std::string roomCallToken(Game& game) {
  // OnlineRooms_token looks in Game::current(), so the given game has to be made current first.
  // The result is a copy, which a later token does not change.
  Game::Scope scope(game);
  return OnlineRooms_token();
}

RequestId sendRoomCall(Game& game, const room_call::RoomCall& call) {
  Game::Scope scope(game);
  const std::string base = Firebase_Functions_base();
  // Without a base address the call ends here with a log line naming the function, and the caller
  // gets kNoFunctionRequest.
  if (base.empty()) {
    logLine("online", "no room service is configured; " + call.function + " was not sent");
    return kNoFunctionRequest;
  }
  // For onlineRoom_exit this posts to the base followed by "/onlineRoom_exit", with the body as
  // JSON text.
  return Firebase_Functions_Call(base + "/" + call.function, call.body.dump());
}

RequestId onlineRoom_create(const std::string& name, bool private_, const json& matchInitData) {
  Game& game = Game::current();
  return sendRoomCall(game, room_call::onlineRoom_create(roomCallToken(game), name, private_, matchInitData));
}

// The id is returned but recorded on no room, so the caller has to keep it to recognise the reply.
RequestId onlineRoom_search(const std::string& codeOrName) {
  Game& game = Game::current();
  return sendRoomCall(game, room_call::onlineRoom_search(roomCallToken(game), codeOrName));
}

RequestId onlineRoom_viewer() {
  return sendForEachRoom([](const std::string& token, const std::string& roomID) {
    return room_call::onlineRoom_viewer(token, roomID);
  });
}

RequestId onlineRoom_startRequest(const std::vector<std::string>& playerList) {
  return sendForEachRoom([&](const std::string& token, const std::string& roomID) {
    return room_call::onlineRoom_startRequest(token, roomID, playerList);
  });
}

// The same answer goes out for every room controller present.
RequestId onlineRoom_confirmation(bool accept) {
  return sendForEachRoom([&](const std::string& token, const std::string& roomID) {
    return room_call::onlineRoom_confirmation(token, roomID, accept);
  });
}

RequestId onlineRoom_start(const json& initData) {
  return sendForEachRoom([&](const std::string& token, const std::string& roomID) {
    return room_call::onlineRoom_start(token, roomID, initData);
  });
}

RequestId onlineRoom_setPrivate(bool private_) {
  return sendForEachRoom([&](const std::string& token, const std::string& roomID) {
    return room_call::onlineRoom_setPrivate(token, roomID, private_);
  });
}

RequestId onlineRoom_remove() {
  return sendForEachRoom([](const std::string& token, const std::string& roomID) {
    return room_call::onlineRoom_remove(token, roomID);
  });
}

RequestId onlineRoom_exit() {
  return sendForEachRoom([](const std::string& token, const std::string& roomID) {
    return room_call::onlineRoom_exit(token, roomID);
  });
}

RequestId onlineRoom_chat(const std::string& msg) {
  return sendForEachRoom([&](const std::string& token, const std::string& roomID) {
    return room_call::onlineRoom_chat(token, roomID, msg);
  });
}

RequestId onlineRoom_setUserInitData(const json& data) {
  return sendForEachRoom([&](const std::string& token, const std::string& roomID) {
    return room_call::onlineRoom_setUserInitData(token, roomID, data);
  });
}

}  // namespace qv::game
