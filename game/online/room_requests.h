#pragma once
// The room service's functions as the game's entities call them: each sends its request and
// returns the request id. The free-standing ones need no controller; a room-bound one is sent
// once for each room controller present, with that controller's room id, and its id joins that
// controller's `requests`. With no room controller nothing is sent and the result is kNoRequest.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/async_event.h"
#include "game/online/room_calls.h"

namespace qv {
class Game;
}

namespace qv::game {

// Sends one call to the room service through Firebase_Functions_Call; kNoRequest (and a log
// line) when no service is configured.
qv::RequestId sendRoomCall(qv::Game& game, const room_call::RoomCall& call);
// The run's identity token, as the token listener holds it ("" before the first report).
std::string roomCallToken(qv::Game& game);

qv::RequestId onlineRoom_create(const std::string& name, bool private_, const nlohmann::json& matchInitData);
qv::RequestId onlineRoom_search(const std::string& codeOrName);

qv::RequestId onlineRoom_viewer();
qv::RequestId onlineRoom_startRequest(const std::vector<std::string>& playerList);
qv::RequestId onlineRoom_confirmation(bool accept);
qv::RequestId onlineRoom_start(const nlohmann::json& initData);
qv::RequestId onlineRoom_setPrivate(bool private_);
qv::RequestId onlineRoom_remove();
qv::RequestId onlineRoom_exit();
qv::RequestId onlineRoom_chat(const std::string& msg);
qv::RequestId onlineRoom_setUserInitData(const nlohmann::json& data);

}  // namespace qv::game
