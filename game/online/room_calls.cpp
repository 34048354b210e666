/*
 * Builds the requests as plain values and sends nothing. The bodies grow in layers: freeStanding
 * starts an object with the token, roomBound adds the room's id, gameBound adds the game's
 * address, and each public builder then puts in its own fields. Strings are passed on unchecked,
 * so an empty token or id still yields a complete body. The function names and JSON keys are
 * literals agreed with the service, so changing one here changes what goes over the wire.
 */
#include "game/online/room_calls.h"

namespace qv::game::room_call {

namespace {

using nlohmann::json;

// The double braces make a JSON object with one pair. It has to be an object from the start,
// because the later layers add keys with body[...], which throws on an array.
RoomCall freeStanding(std::string function, const std::string& token) {
  return RoomCall{std::move(function), json{{"token", token}}};
}

RoomCall roomBound(std::string function, const std::string& token, const std::string& roomID) {
  RoomCall call = freeStanding(std::move(function), token);
  call.body["roomID"] = roomID;
  return call;
}

// Takes both ids from one GameAddress, so a game call carries the room's id as well as the game's
// address.
RoomCall gameBound(std::string function, const std::string& token, const GameAddress& game) {
  RoomCall call = roomBound(std::move(function), token, game.roomID);
  call.body["game_url"] = game.game_url;
  return call;
}

// The service reads flags as numbers 1 and 0, not as JSON booleans.
int flag(bool on) { return on ? 1 : 0; }

}  // namespace

RoomCall onlineRoom_create(const std::string& token, const std::string& name, bool private_,
                           const json& matchInitData) {
  // A room being created has no id yet, so this starts from the free-standing layer.
  RoomCall call = freeStanding("onlineRoom_create", token);
  call.body["name"] = name;
  call.body["private_"] = flag(private_);
  // Anything but an object, such as null or an array, is sent as {}, so the key is present and
  // holds a map in every create request.
  call.body["matchInitData"] = matchInitData.is_object() ? matchInitData : json::object();
  return call;
}

RoomCall onlineRoom_search(const std::string& token, const std::string& codeOrName) {
  RoomCall call = freeStanding("onlineRoom_search", token);
  // An empty string is sent too rather than dropping the key; it asks for the public rooms.
  call.body["CodeOrName"] = codeOrName;
  return call;
}

RoomCall onlineRoom_viewer(const std::string& token, const std::string& roomID) {
  return roomBound("onlineRoom_viewer", token, roomID);
}

RoomCall onlineRoom_startRequest(const std::string& token, const std::string& roomID,
                                 const std::vector<std::string>& playerList) {
  RoomCall call = roomBound("onlineRoom_startRequest", token, roomID);
  // Becomes a JSON array in the vector's order; an empty list is sent as [].
  call.body["playerList"] = playerList;
  return call;
}

RoomCall onlineRoom_confirmation(const std::string& token, const std::string& roomID, bool accept) {
  RoomCall call = roomBound("onlineRoom_confirmation", token, roomID);
  call.body["confirmation"] = flag(accept);
  return call;
}

RoomCall onlineRoom_start(const std::string& token, const std::string& roomID, const json& initData) {
  RoomCall call = roomBound("onlineRoom_start", token, roomID);
  // Passed on as given, whatever its JSON type, unlike the settings in onlineRoom_create.
  call.body["initData"] = initData;
  return call;
}

RoomCall onlineRoom_setPrivate(const std::string& token, const std::string& roomID, bool private_) {
  RoomCall call = roomBound("onlineRoom_setPrivate", token, roomID);
  call.body["private_"] = flag(private_);
  return call;
}

RoomCall onlineRoom_remove(const std::string& token, const std::string& roomID) {
  return roomBound("onlineRoom_remove", token, roomID);
}

RoomCall onlineRoom_exit(const std::string& token, const std::string& roomID) {
  return roomBound("onlineRoom_exit", token, roomID);
}

RoomCall onlineRoom_chat(const std::string& token, const std::string& roomID, const std::string& msg) {
  RoomCall call = roomBound("onlineRoom_chat", token, roomID);
  call.body["msg"] = msg;
  return call;
}

RoomCall onlineRoom_setUserInitData(const std::string& token, const std::string& roomID, const json& data) {
  RoomCall call = roomBound("onlineRoom_setUserInitData", token, roomID);
  // Also sent without a type check; the caller decides the shape.
  call.body["data"] = data;
  return call;
}

RoomCall onlineRoom_game_jumpTurn(const std::string& token, const GameAddress& game,
                                  const std::string& newPlayerTurn) {
  RoomCall call = gameBound("onlineRoom_game_jumpTurn", token, game);
  call.body["newPlayerTurn"] = newPlayerTurn;
  return call;
}

RoomCall onlineRoom_game_dropPlayer(const std::string& token, const GameAddress& game,
                                    const std::string& player) {
  RoomCall call = gameBound("onlineRoom_game_dropPlayer", token, game);
  call.body["player"] = player;
  return call;
}

RoomCall onlineRoom_game_chat(const std::string& token, const GameAddress& game, const std::string& msg) {
  RoomCall call = gameBound("onlineRoom_game_chat", token, game);
  call.body["msg"] = msg;
  return call;
}

// Differs from onlineRoom_exit by its function name and by the added game_url.
RoomCall onlineRoom_game_exit(const std::string& token, const GameAddress& game) {
  return gameBound("onlineRoom_game_exit", token, game);
}

}  // namespace qv::game::room_call
