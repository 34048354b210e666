#pragma once

#include "server/auth/accounts.h"
#include "server/core/clock.h"
#include "server/core/settings.h"
#include "server/geo/country_finder.h"
#include "server/http/request_gate.h"
#include "server/http/service.h"
#include "server/rooms/room_table.h"
#include "server/rtdb/realtime_database.h"

#include <map>
#include <string>

namespace qv::server {

// The room service: POST /functions/<name> with a JSON body whose "token" names the caller.
// Room functions (onlineRoom_*), game-bound functions (onlineRoom_game_*), server_timestamp and
// geoLocation_set. A refused call answers {"event": ..., "error": ...} and changes nothing.
class RoomService final : public Service {
 public:
  static constexpr std::int64_t kJumpAfterMs = 10'000;
  static constexpr std::int64_t kDropAfterMs = 20'000;
  static constexpr std::size_t kMaxSearchResults = 50;

  RoomService(RoomTable& rooms, RealtimeDatabase& db, Accounts& accounts, DurableWriter& writer,
              RequestGate& gate, std::shared_ptr<const Clock> clock, const Settings& settings,
              const CountryFinder& countries, std::string gamesUrl);

  void handle(const Request& request, std::shared_ptr<Exchange> exchange) override;
  // Viewer expiry, removal of empty rooms and of abandoned game nodes.
  void housekeep();

 private:
  struct Call {
    std::string event;
    Json body;
    Identity caller;
    std::shared_ptr<Exchange> exchange;
    std::int64_t now = 0;
    std::string remoteAddress;
  };
  using Function = void (RoomService::*)(Call&);

  // Room functions.
  void create(Call& call);
  void search(Call& call);
  void viewer(Call& call);
  void startRequest(Call& call);
  void confirmation(Call& call);
  void start(Call& call);
  void setPrivate(Call& call);
  void removeRoom(Call& call);
  void exit(Call& call);
  void chat(Call& call);
  void setUserInitData(Call& call);
  // Game-bound functions and the two others.
  void jumpTurn(Call& call);
  void dropPlayer(Call& call);
  void gameChat(Call& call);
  void gameExit(Call& call);
  void serverTimestamp(Call& call);
  void geoLocation(Call& call);

  // The live room named by "roomID" (after expiring its silent viewers); answers the refusal
  // itself and returns null when there is none.
  Room* roomOf(Call& call);
  Room* adminRoomOf(Call& call);
  // The room and game node of a game-bound call, checked: the room holds the call's
  // "game_url" and the caller has a key under the node's "players".
  const Json* gameOf(Call& call, Room*& room);
  // The call's "msg" when it is 1 to 200 characters; answers the refusal itself otherwise.
  const std::string* chatMessage(Call& call);
  void removePlayerKey(const Room& room, const std::string& uid);
  bool mayRemove(const Room& room) const;
  void sweepRoom(Room& room);

  Response okResponse(const Call& call, Json reply) const;
  // Answers once every write so far is durable.
  void ok(Call& call, Json reply = Json::object());
  // Answers at once when room `roomId` has no change in flight, else as ok() does.
  void okOnceSettled(Call& call, const std::string& roomId, Json reply);
  void refuse(Call& call, unsigned status, const std::string& error);

  RoomTable& rooms_;
  RealtimeDatabase& db_;
  Accounts& accounts_;
  DurableWriter& writer_;
  RequestGate& gate_;
  std::shared_ptr<const Clock> clock_;
  const Settings& settings_;
  const CountryFinder& countries_;
  std::string gamesUrl_;
  std::map<std::string, Function> functions_;
  std::int64_t lastGameSweepMs_ = 0;
};

}  // namespace qv::server
