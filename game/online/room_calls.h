#pragma once
// The request of every room service function: which function it reaches and the body it sends.
// Value code: the token and the controller's fields come in as parameters, so the entities that
// send these (the room and game controllers, the create and search screens) share one builder per
// function.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace qv::game::room_call {

struct RoomCall {
  std::string function;  // appended to the service's base address after "/"
  nlohmann::json body;   // always an object holding "token"
};

// What a game-bound call takes from the game controller.
struct GameAddress {
  std::string roomID;
  std::string game_url;
};

// Free-standing.
RoomCall onlineRoom_create(const std::string& token, const std::string& name, bool private_,
                           const nlohmann::json& matchInitData);
RoomCall onlineRoom_search(const std::string& token, const std::string& codeOrName);

// Room-bound: "roomID" is the sending room controller's.
RoomCall onlineRoom_viewer(const std::string& token, const std::string& roomID);
RoomCall onlineRoom_startRequest(const std::string& token, const std::string& roomID,
                                 const std::vector<std::string>& playerList);
RoomCall onlineRoom_confirmation(const std::string& token, const std::string& roomID, bool accept);
RoomCall onlineRoom_start(const std::string& token, const std::string& roomID,
                          const nlohmann::json& initData);
RoomCall onlineRoom_setPrivate(const std::string& token, const std::string& roomID, bool private_);
RoomCall onlineRoom_remove(const std::string& token, const std::string& roomID);
RoomCall onlineRoom_exit(const std::string& token, const std::string& roomID);
RoomCall onlineRoom_chat(const std::string& token, const std::string& roomID, const std::string& msg);
RoomCall onlineRoom_setUserInitData(const std::string& token, const std::string& roomID,
                                    const nlohmann::json& data);

// Game-bound: "roomID" and "game_url" are the sending game controller's.
RoomCall onlineRoom_game_jumpTurn(const std::string& token, const GameAddress& game,
                                  const std::string& newPlayerTurn);
RoomCall onlineRoom_game_dropPlayer(const std::string& token, const GameAddress& game,
                                    const std::string& player);
RoomCall onlineRoom_game_chat(const std::string& token, const GameAddress& game, const std::string& msg);
RoomCall onlineRoom_game_exit(const std::string& token, const GameAddress& game);

}  // namespace qv::game::room_call
