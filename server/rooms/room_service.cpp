/*
 * Serves the named functions clients call to create, find, join and start rooms. handle() finds
 * the member function by name, reads the body, checks the caller and the request gate, and then
 * runs it with a filled Call. A handler usually gets its room through roomOf or adminRoomOf, makes
 * its checks, changes the room, saves it and answers through ok(), which waits until the writes
 * are durable. Starting a game takes three calls in order: startRequest, confirmation by the named
 * players, and start by the admin. Rooms are swept as they are looked up, so a Room pointer from
 * before a sweep must not be used after it.
 */
#include "server/rooms/room_service.h"
#include "server/rooms/call_fields.h"

#include "engine/net/json_reader.h"
#include "server/http/internal_error.h"
#include "server/rtdb/access_rules.h"
#include "server/rtdb/data_tree.h"
#include "server/rtdb/server_values.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace qv::server {
namespace {

constexpr std::string_view kFunctionsPrefix = "/functions/";
// Counted in bytes, so a name with characters outside ASCII reaches the limit with fewer than 64
// characters.
constexpr std::size_t kMaxNameBytes = 64;
constexpr std::size_t kMaxSmallObjectBytes = 1024;

// Checks the two keys whose values have limits; either may be absent, and other keys pass as they
// are. The size limit applies to the whole object written out as text.
Status checkMatchInitData(const Json& data) {
  if (!data.is_object()) return failure("matchInitData must be an object");
  if (toText(data).size() > kMaxSmallObjectBytes) return failure("matchInitData is too large");
  if (data.contains("rules")) {
    const Json& r = data["rules"];
    // The type test has to come first, because get<int>() throws on a text or an object.
    if (!r.is_number_integer() || r.get<int>() < 0 || r.get<int>() > 2) {
      return failure("rules must be 0, 1 or 2");
    }
  }
  if (data.contains("maxPlayers")) {
    const Json& m = data["maxPlayers"];
    if (!m.is_number_integer() || m.get<int>() < 2 || m.get<int>() > 4) {
      return failure("maxPlayers must be 2, 3 or 4");
    }
  }
  return {};
}

std::string lowerAscii(std::string s) {
  // std::tolower is undefined for negative values other than EOF, and bytes above 127 can be
  // negative as plain char, hence the cast.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string upperAscii(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A list of distinct texts, or nullopt.
std::optional<std::vector<std::string>> distinctTexts(const Json& list) {
  if (!list.is_array()) return std::nullopt;
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (const auto& v : list) {
    // One wrong type or repeat rejects the whole list. The set only detects repeats; `out` keeps
    // the given order, which start() uses for the seats.
    if (!v.is_string() || !seen.insert(v.get<std::string>()).second) return std::nullopt;
    out.push_back(v.get<std::string>());
  }
  return out;
}

}  // namespace

RoomService::RoomService(RoomTable& rooms, RealtimeDatabase& db, Accounts& accounts,
                         DurableWriter& writer, RequestGate& gate,
                         std::shared_ptr<const Clock> clock, const Settings& settings,
                         const CountryFinder& countries, std::string gamesUrl)
    : rooms_(rooms), db_(db), accounts_(accounts), writer_(writer), gate_(gate),
      clock_(std::move(clock)), settings_(settings), countries_(countries),
      gamesUrl_(std::move(gamesUrl)) {
  // The keys are the full names from the request path. A name that starts with onlineRoom_ also
  // gets an "event" in its replies.
  functions_ = {{"onlineRoom_create", &RoomService::create},
                {"onlineRoom_search", &RoomService::search},
                {"onlineRoom_viewer", &RoomService::viewer},
                {"onlineRoom_startRequest", &RoomService::startRequest},
                {"onlineRoom_confirmation", &RoomService::confirmation},
                {"onlineRoom_start", &RoomService::start},
                {"onlineRoom_setPrivate", &RoomService::setPrivate},
                {"onlineRoom_remove", &RoomService::removeRoom},
                {"onlineRoom_exit", &RoomService::exit},
                {"onlineRoom_chat", &RoomService::chat},
                {"onlineRoom_setUserInitData", &RoomService::setUserInitData},
                {"onlineRoom_game_jumpTurn", &RoomService::jumpTurn},
                {"onlineRoom_game_dropPlayer", &RoomService::dropPlayer},
                {"onlineRoom_game_chat", &RoomService::gameChat},
                {"onlineRoom_game_exit", &RoomService::gameExit},
                {"server_timestamp", &RoomService::serverTimestamp},
                {"geoLocation_set", &RoomService::geoLocation}};
}

void RoomService::handle(const Request& request, std::shared_ptr<Exchange> exchange) {
  // The prefix is cut by length and not compared, so the caller must route only paths that begin
  // with it.
  const std::string name = request.path.substr(kFunctionsPrefix.size());
  const auto fn = functions_.find(name);
  if (fn == functions_.end()) return exchange->reply(Response::error(404, "Unknown function"));
  Call call;
  // The exchange has moved into the call, so replies from here on go through call.exchange.
  call.exchange = std::move(exchange);
  // The prefix is 11 characters long, so "onlineRoom_chat" gives the event "OnlineRoom_chat".
  if (name.rfind("onlineRoom_", 0) == 0) call.event = "OnlineRoom_" + name.substr(11);
  if (request.method != Method::Post) return refuse(call, 405, "Method not allowed");
  auto body = qv::readJson(request.body, {.maxDepth = 40}).value;
  if (!body || !body->is_object()) {
    // A malformed body still passes through the gate, without a uid, so such requests are not left
    // out of its checks. When admit returns false nothing more is answered here.
    if (!gate_.admit(request, "", *call.exchange)) return;
    return refuse(call, 400, "The body must be a JSON object");
  }
  call.body = std::move(*body);
  const std::string* token = textField(call.body, "token");
  // The token is verified before the gate is asked, so that the gate can be given the uid. A
  // missing or refused token goes in as an empty uid and gets its 401 afterwards.
  const auto caller = token ? accounts_.verify(*token) : std::nullopt;
  if (!gate_.admit(request, caller ? caller->uid : "", *call.exchange)) return;
  if (!caller) return refuse(call, 401, "Permission denied");
  call.caller = *caller;
  call.remoteAddress = request.remoteAddress;
  if (!catchUp_) {
    call.now = clock_->nowMs();
    return (this->*fn->second)(call);
  }
  // The call is moved into the function because it may run after handle has returned. The time is
  // read inside it, so a wait does not leave the handler with an old clock.
  catchUp_([this, call = std::move(call), function = fn->second]() mutable {
    call.now = clock_->nowMs();
    (this->*function)(call);
  });
}

Response RoomService::okResponse(const Call& call, Json reply) const {
  if (!call.event.empty()) reply["event"] = call.event;
  return Response::json(200, reply);
}

void RoomService::ok(Call& call, Json reply) {
  // The response is built now and kept by the function, so later changes to the room do not alter
  // it, and neither the call nor the room has to live until the write is durable.
  writer_.whenDurable([exchange = call.exchange, r = okResponse(call, std::move(reply))]() mutable {
    exchange->reply(std::move(r));
  });
}

void RoomService::okOnceSettled(Call& call, const std::string& roomId, Json reply) {
  // Most polls change nothing durable: they need not wait for other rooms' writes.
  if (rooms_.unsettled(roomId)) return ok(call, std::move(reply));
  // Nothing of this room is waiting to be written, so the answer can go out at once.
  call.exchange->reply(okResponse(call, std::move(reply)));
}

// Answers at once without waiting for the writer. The handlers therefore finish their checks
// before making their own changes to a room.
void RoomService::refuse(Call& call, unsigned status, const std::string& error) {
  Json reply = {{"error", error}};
  if (!call.event.empty()) reply["event"] = call.event;
  Response r = Response::json(status, reply);
  r.logReason = error;
  call.exchange->reply(std::move(r));
}

// Shared by the room chat and the game chat. On null the refusal has been sent. The returned
// pointer leads into call.body and is good only while that stays unchanged.
const std::string* RoomService::chatMessage(Call& call) {
  const std::string* msg = textField(call.body, "msg");
  if (!msg || msg->empty() || utf8Length(*msg) > 200) {
    refuse(call, 400, "msg must be 1 to 200 characters");
    return nullptr;
  }
  return msg;
}

bool RoomService::mayRemove(const Room& room) const {
  // A started room stays while its game lives: the game-bound calls are checked against it.
  return room.status != RoomStatus::Playing ||
         !db_.tree(Instance::Games).find(DbPath({room.id}));
}

// Drops silent viewers and then the room itself if it has been empty long enough. The room may be
// gone afterwards, so callers have to look it up again by id.
void RoomService::sweepRoom(Room& room) {
  const std::int64_t now = clock_->nowMs();
  const bool changed = room.expireViewers(now);
  if (room.isAbandoned(now) && mayRemove(room)) {
    // The id is copied because the original belongs to the room being removed.
    rooms_.remove(std::string(room.id));
  } else if (changed) {
    rooms_.save(room);
  }
}

Room* RoomService::roomOf(Call& call) {
  const std::string* id = textField(call.body, "roomID");
  Room* room = id ? rooms_.find(*id) : nullptr;
  if (room) {
    sweepRoom(*room);
    // The sweep may have removed the room, so the earlier pointer cannot be trusted and the id is
    // looked up again.
    room = rooms_.find(*id);
  }
  if (!room) refuse(call, 404, "not_exists");
  return room;
}

// As roomOf, but for calls kept to the admin. Null means a reply was sent, either 404 or 403.
Room* RoomService::adminRoomOf(Call& call) {
  Room* room = roomOf(call);
  if (room && room->admin != call.caller.uid) {
    refuse(call, 403, "only the room's admin may do this");
    return nullptr;
  }
  return room;
}

void RoomService::housekeep() {
  std::vector<std::string> ids;
  // The ids are collected first because sweepRoom may remove a room, which must not happen while
  // the table is being walked.
  for (const auto& [id, room] : rooms_.all()) ids.push_back(id);
  for (const auto& id : ids) {
    if (Room* room = rooms_.find(id)) sweepRoom(*room);
  }
  const std::int64_t now = clock_->nowMs();
  // search() runs this on each accepted request, so the walk over the games is held to once a
  // minute.
  if (now - lastGameSweepMs_ < 60'000) return;
  lastGameSweepMs_ = now;
  const Json& games = db_.tree(Instance::Games).root();
  if (!games.is_object()) return;
  std::vector<std::string> abandoned;
  for (const auto& [id, node] : games.items()) {
    // A game without a numeric presence time keeps 0 here and so looks silent since the epoch,
    // which makes it count as abandoned.
    std::int64_t newest = 0;
    const auto players = node.find("players");
    if (node.is_object() && players != node.end() && players->is_object()) {
      for (const auto& [uid, t] : players->items()) {
        if (t.is_number()) newest = std::max(newest, t.get<std::int64_t>());
      }
    }
    if (now - newest > settings_.abandonedGameSeconds * 1000) abandoned.push_back(id);
  }
  // Removal waits until the walk has ended, because apply changes the tree that items() was
  // reading.
  for (const auto& id : abandoned) {
    db_.apply(Instance::Games, DbPath({id}), {{DbPath({id}), nullptr}}, false);
  }
}

void RoomService::create(Call& call) {
  const std::string* name = textField(call.body, "name");
  if (!name || name->size() > kMaxNameBytes) return refuse(call, 400, "name must be a short text");
  const auto isPrivate = flagField(call.body, "private_");
  // flagField gives no value for an absent field as well as for a bad one; contains() tells them
  // apart. An absent flag means a public room.
  if (call.body.contains("private_") && !isPrivate) return refuse(call, 400, "private_ must be 0 or 1");
  Json matchInitData = call.body.value("matchInitData", Json::object());
  // An explicit null is taken as no settings, the same as leaving the field out.
  if (matchInitData.is_null()) matchInitData = Json::object();
  if (Status valid = checkMatchInitData(matchInitData); !valid) {
    return refuse(call, 400, valid.error());
  }
  Result<std::string> id = newRoomId([this](const std::string& taken) {
    // The id also has to be free among the games, because a game is stored under its room's id and
    // can still be there after the room was removed.
    return rooms_.contains(taken) || db_.tree(Instance::Games).find(DbPath({taken})) != nullptr;
  });
  if (!id) return call.exchange->reply(internalError("new room id: " + id.error()));
  Room room;
  room.id = std::move(*id);
  room.name = *name;
  room.isPrivate = isPrivate.value_or(0) == 1;
  room.matchInitData = std::move(matchInitData);
  room.admin = call.caller.uid;
  room.createdMs = call.now;
  room.gameUrl = gamesUrl_;
  // The creator becomes the first viewer before the save, so the room is never stored empty.
  room.touch(call.caller.uid, call.now);
  rooms_.save(room);
  ok(call, {{"roomID", room.id}});
}

void RoomService::search(Call& call) {
  const std::string* text = textField(call.body, "CodeOrName");
  if (call.body.contains("CodeOrName") && !text) return refuse(call, 400, "CodeOrName must be a text");
  const std::string query = text ? *text : "";
  // Sweeping first keeps timed-out viewers out of the free-place count. It also has to precede the
  // collection below, which holds pointers into the table.
  housekeep();
  std::vector<const Room*> found;
  const std::string code = upperAscii(query);
  const std::string lowered = lowerAscii(query);
  for (const auto& [id, room] : rooms_.all()) {
    // Without a query, this lists public rooms that are waiting and have a free place. With one, a
    // room matches by code even when private, or by its whole name, ignoring ASCII case, when
    // public. Status and free places do not matter then.
    const bool match =
        query.empty()
            ? !room.isPrivate && room.status == RoomStatus::Waiting &&
                  static_cast<int>(room.viewers.size()) < room.maxPlayers()
            : id == code || (!room.isPrivate && lowerAscii(room.name) == lowered);
    if (match) found.push_back(&room);
  }
  std::sort(found.begin(), found.end(), [](const Room* a, const Room* b) {
    // Rooms made in the same millisecond are ordered by id, so the result does not depend on the
    // table's order.
    return a->createdMs != b->createdMs ? a->createdMs > b->createdMs : a->id < b->id;
  });
  // The cut comes after the sort, so the oldest matches are the ones dropped.
  if (found.size() > kMaxSearchResults) found.resize(kMaxSearchResults);
  // Newest first in the text itself: the client lists the keys in the order it reads them.
  nlohmann::ordered_json list = nlohmann::ordered_json::object();
  for (const Room* room : found) {
    list[room->id] = nlohmann::ordered_json(room->record());
  }
  nlohmann::ordered_json reply = {{"event", call.event}, {"list", list}};
  Response r;
  // Text that is not valid UTF-8 is written with replacement characters; the default handler would
  // throw.
  r.body = reply.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  call.exchange->reply(std::move(r));
}

// Records a client's poll and returns the room. It does not use roomOf because a vanished room is
// an ordinary answer to a poll: the error goes inside a 200 reply.
void RoomService::viewer(Call& call) {
  const std::string* id = textField(call.body, "roomID");
  if (!id) return refuse(call, 400, "roomID must be a text");
  Room* room = rooms_.find(*id);
  if (room) {
    sweepRoom(*room);
    room = rooms_.find(*id);
  }
  if (!room) return okOnceSettled(call, *id, {{"roomID", *id}, {"error", "not_exists"}});
  if (room->hasViewer(call.caller.uid)) {
    room->touch(call.caller.uid, call.now);
    // A known viewer changes only its poll time, which has a save of its own. A newcomer changes
    // the viewer list and needs the full save below.
    rooms_.savePollTimes(*room, call.now);
  } else {
    room->touch(call.caller.uid, call.now);
    rooms_.save(*room);
  }
  okOnceSettled(call, room->id, {{"roomID", room->id}, {"onlineRoom", room->record()}});
}

// The admin names the players and asks them to confirm. The list must hold distinct present
// viewers, include the admin and fit the room.
void RoomService::startRequest(Call& call) {
  Room* room = adminRoomOf(call);
  if (!room) return;
  if (room->status != RoomStatus::Waiting) return refuse(call, 409, "the room is not waiting");
  const auto list = distinctTexts(call.body.value("playerList", Json()));
  if (!list || list->size() < 2 || static_cast<int>(list->size()) > room->maxPlayers()) {
    return refuse(call, 400, "playerList must name 2 to maxPlayers distinct viewers");
  }
  for (const auto& uid : *list) {
    if (!room->hasViewer(uid)) return refuse(call, 400, "playerList names someone not in the room");
  }
  if (std::find(list->begin(), list->end(), room->admin) == list->end()) {
    return refuse(call, 400, "playerList must include the admin");
  }
  room->confirmed = Json::object();
  // The admin counts as confirmed from the start. With admin a and the list a, b, c this gives a:
  // 1, b: 0, c: 0.
  for (const auto& uid : *list) room->confirmed[uid] = uid == room->admin ? 1 : 0;
  room->status = RoomStatus::Confirmations;
  rooms_.save(*room);
  ok(call);
}

void RoomService::confirmation(Call& call) {
  Room* room = roomOf(call);
  if (!room) return;
  const auto value = flagField(call.body, "confirmation");
  if (!value) return refuse(call, 400, "confirmation must be 0 or 1");
  // The keys of `confirmed` are the players named in the request. A refusal empties it, so a late
  // answer from another player ends here with 403.
  if (!room->confirmed.contains(call.caller.uid)) {
    return refuse(call, 403, "only a player named in the start request may confirm");
  }
  if (*value == 1) {
    if (room->status != RoomStatus::Confirmations) {
      return refuse(call, 409, "nothing to confirm");
    }
    room->confirmed[call.caller.uid] = 1;
    // Moves the room on to the admin's turn once the last player has confirmed.
    room->settleConfirmations();
  } else {
    // A player may still back out after all have confirmed, until the admin starts the game. One
    // refusal cancels the request for everyone, and the admin has to ask again.
    if (room->status != RoomStatus::Confirmations &&
        room->status != RoomStatus::AdminConfirmation) {
      return refuse(call, 409, "nothing to refuse");
    }
    room->status = RoomStatus::Waiting;
    room->confirmed = Json::object();
  }
  rooms_.save(*room);
  ok(call);
}

// Creates the game from the admin's initial data once all players have confirmed. The checks come
// before the first write, so a refused start creates no game and leaves the status as it was.
void RoomService::start(Call& call) {
  Room* room = adminRoomOf(call);
  if (!room) return;
  if (room->status != RoomStatus::AdminConfirmation) {
    return refuse(call, 409, "the players have not all confirmed");
  }
  Json initData = call.body.value("initData", Json());
  if (!initData.is_object()) return refuse(call, 400, "initData must be an object");
  const auto order = distinctTexts(initData.value("order", Json()));
  std::set<std::string> named;
  for (const auto& [uid, v] : room->confirmed.items()) named.insert(uid);
  // distinctTexts has ruled out repeats, so equal sets mean the order is a rearrangement of the
  // confirmed players. For a, b, c the order c, a, b passes and a, b does not.
  if (!order || std::set<std::string>(order->begin(), order->end()) != named) {
    return refuse(call, 400, "initData.order must hold exactly the confirmed players");
  }
  if (toText(initData).size() > 256 * 1024) return refuse(call, 400, "initData is too large");
  // Placeholders for server values are replaced with this call's time before the check below,
  // which therefore sees the values that will be stored.
  if (Status resolved = resolveServerValues(initData, nullptr, call.now); !resolved) {
    return refuse(call, 400, resolved.error());
  }
  if (Status valid = checkWireValue(initData, 2); !valid) return refuse(call, 400, valid.error());
  Json players = Json::object();
  // The players start with a presence time of now, so none of them counts as silent before their
  // first own write.
  for (const auto& uid : *order) players[uid] = call.now;
  Json game = {{"data", toStoredForm(initData)}, {"players", players}};
  // The order is handed over separately as the seats. jumpTurn relies on those, since the turn
  // holder can later rewrite the order inside the data.
  db_.startGame(room->id, *order, std::move(game));
  room->status = RoomStatus::Playing;
  rooms_.save(*room);
  ok(call);
}

void RoomService::setPrivate(Call& call) {
  Room* room = adminRoomOf(call);
  if (!room) return;
  const auto value = flagField(call.body, "private_");
  if (!value) return refuse(call, 400, "private_ must be 0 or 1");
  room->isPrivate = *value == 1;
  rooms_.save(*room);
  ok(call);
}

void RoomService::removeRoom(Call& call) {
  Room* room = adminRoomOf(call);
  if (!room) return;
  // The id is copied because it belongs to the room being removed. The game node is not touched,
  // but game-bound calls fail from here on because roomOf no longer finds the room.
  rooms_.remove(std::string(room->id));
  ok(call);
}

void RoomService::exit(Call& call) {
  Room* room = roomOf(call);
  if (!room) return;
  // The room stays even when the last viewer leaves; a later sweep removes it once it has been
  // empty long enough.
  room->leave(call.caller.uid, call.now);
  rooms_.save(*room);
  ok(call);
}

void RoomService::chat(Call& call) {
  Room* room = roomOf(call);
  if (!room) return;
  // Viewers that timed out were removed by the sweep in roomOf, so a client that stopped polling
  // has to poll again before it can chat.
  if (!room->hasViewer(call.caller.uid)) return refuse(call, 403, "only a viewer of the room may chat");
  const std::string* msg = chatMessage(call);
  if (!msg) return;
  room->chat = withNewestMessage(room->chat, call.caller.uid, *msg);
  rooms_.save(*room);
  ok(call);
}

void RoomService::setUserInitData(Call& call) {
  Room* room = roomOf(call);
  if (!room) return;
  if (!room->hasViewer(call.caller.uid)) return refuse(call, 403, "only a viewer of the room may do this");
  const Json data = call.body.value("data", Json());
  // A missing field arrives as null and fails the object test, so it gets the same answer as a
  // wrong type.
  if (!data.is_object() || toText(data).size() > kMaxSmallObjectBytes) {
    return refuse(call, 400, "data must be a small object");
  }
  // Stored under the caller's own uid, so players cannot change each other's settings. The new
  // object replaces the old one whole; the two are not merged.
  room->userInitData[call.caller.uid] = data;
  rooms_.save(*room);
  ok(call);
}

}  // namespace qv::server
