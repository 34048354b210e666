// The room service's game-bound functions, the server clock and the country call.
#include "server/rooms/game_turns.h"
#include "server/rooms/room_service.h"
#include "server/rooms/call_fields.h"
#include "server/rtdb/access_rules.h"
#include "server/rtdb/data_tree.h"

#include <cstdint>

namespace qv::server {
namespace {

// Lives as long as the program, so playersOf can return a reference to it when a game has no
// players object.
const Json kNoPlayers = Json::object();

const Json& playersOf(const Json& node) {
  const auto it = node.find("players");
  return it != node.end() && it->is_object() ? *it : kNoPlayers;
}

// Milliseconds since the player's last presence write; very large when it has none.
std::int64_t silenceOf(const Json& players, const std::string& uid, std::int64_t now) {
  const auto it = players.find(uid);
  // The largest value exceeds any limit below it, so a turn holder whose key was removed counts as
  // silent at once.
  if (it == players.end() || !it->is_number()) return INT64_MAX;
  return now - it->get<std::int64_t>();
}

}  // namespace

// Finds the room and its game node for a game-bound call. On null the reply has already been sent,
// so callers must return without answering again.
const Json* RoomService::gameOf(Call& call, Room*& room) {
  room = roomOf(call);
  if (!room) return nullptr;
  const std::string* url = textField(call.body, "game_url");
  if (!url || *url != room->gameUrl) {
    refuse(call, 403, "game_url is not the room's game");
    return nullptr;
  }
  const Json* node = db_.tree(Instance::Games).find(DbPath({room->id}));
  if (!node || room->status != RoomStatus::Playing) {
    refuse(call, 404, "the room has no game");
    return nullptr;
  }
  // A player's key under "players" is what gives a say in the game. Once gameExit or dropPlayer
  // removes it, further calls from that player end here.
  if (!AccessRules::hasPresenceKey(*node, call.caller.uid)) {
    refuse(call, 403, "only a player of the game may do this");
    return nullptr;
  }
  return node;
}

void RoomService::jumpTurn(Call& call) {
  Room* room = nullptr;
  const Json* node = gameOf(call, room);
  if (!node) return;
  const std::string* wanted = textField(call.body, "newPlayerTurn");
  if (!wanted) return refuse(call, 400, "newPlayerTurn must be a user id");
  // The turn holder writes "data" as it likes: read the turn without trusting its type.
  const Json* turn = findWithin(*node, DbPath({"data", "playerTurn"}));
  // A turn that is not text becomes an empty holder, which has no seat and no presence key. The
  // turn then passes to the first seat present.
  const std::string holder = turn && turn->is_string() ? turn->get<std::string>() : "";
  const Json& players = playersOf(*node);
  const std::string next = nextTurn(db_.seats().of(room->id), players, holder);
  // nextTurn gives back the holder when nobody else is present, so next == holder means there is
  // no one to jump to.
  if (*wanted != next || next == holder) {
    return refuse(call, 409, "newPlayerTurn is not the next player present");
  }
  // Only the server's own view of presence counts, so a lagging caller cannot jump a live turn.
  if (silenceOf(players, holder, call.now) <= kJumpAfterMs) {
    return refuse(call, 409, "the turn holder is still present");
  }
  const DbPath base({room->id, "data"});
  // A new time restarts the turn clock; without "lastMove" every client applies the document.
  db_.apply(Instance::Games, base,
            {{base.child("playerTurn"), next},
             {base.child("timestamp"), call.now},
             {base.child("data").child("lastMove"), nullptr}},
            true);
  ok(call);
}

// Removes another player who has been silent too long. The turn is left as it is: if the dropped
// player held it, jumpTurn can move it at once, since a missing key counts as silence.
void RoomService::dropPlayer(Call& call) {
  Room* room = nullptr;
  const Json* node = gameOf(call, room);
  if (!node) return;
  const std::string* player = textField(call.body, "player");
  if (!player) return refuse(call, 400, "player must be a user id");
  const Json& players = playersOf(*node);
  // This has to come before the silence test, because a missing key would pass that test as
  // endless silence.
  if (!players.contains(*player)) return refuse(call, 409, "that player is not in the game");
  // A silence of exactly the limit still counts as present.
  if (silenceOf(players, *player, call.now) <= kDropAfterMs) {
    return refuse(call, 409, "that player is still present");
  }
  removePlayerKey(*room, *player);
  ok(call);
}

void RoomService::gameChat(Call& call) {
  Room* room = nullptr;
  const Json* node = gameOf(call, room);
  if (!node) return;
  const std::string* msg = chatMessage(call);
  if (!msg) return;
  const auto chat = node->find("chat");
  // The message list is read in wire form, extended at the front, and turned back into stored form
  // for the write.
  const Json before = chat == node->end() ? Json::array() : toWireForm(*chat);
  const DbPath at({room->id, "chat"});
  db_.apply(Instance::Games, at,
            {{at, toStoredForm(withNewestMessage(before, call.caller.uid, *msg))}}, false);
  ok(call);
}

// Players may remove their own key at any time, so no silence is asked for. The room and its
// viewers are not touched.
void RoomService::gameExit(Call& call) {
  Room* room = nullptr;
  if (!gameOf(call, room)) return;
  removePlayerKey(*room, call.caller.uid);
  ok(call);
}

void RoomService::removePlayerKey(const Room& room, const std::string& uid) {
  const DbPath key({room.id, "players", uid});
  // Writing null at the key deletes it and leaves the other players' keys alone.
  db_.apply(Instance::Games, key, {{key, nullptr}}, false);
}

void RoomService::serverTimestamp(Call& call) { ok(call, {{"timestamp", call.now}}); }

void RoomService::geoLocation(Call& call) {
  const DbPath at({"Users", call.caller.uid, "country"});
  const Json* known = db_.tree(Instance::Main).find(at);
  std::string country;
  // A country already stored is kept, so a later call from another address does not change it.
  if (known && known->is_string() && !known->get<std::string>().empty()) {
    country = known->get<std::string>();
  } else {
    country = countries_.countryFor(call.remoteAddress);
    db_.apply(Instance::Main, at, {{at, country}}, false);
  }
  // The reply is plain text, so it cannot go through ok() and waits for the writer itself. The
  // exchange and the text are captured by value because the reply may run after this function has
  // returned.
  writer_.whenDurable([exchange = call.exchange, country] {
    exchange->reply(Response::text(200, country));
  });
}

}  // namespace qv::server
