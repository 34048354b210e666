#pragma once

#include "server/core/json_text.h"
#include "server/store/durable_writer.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace qv::server {

// The seat order of each game node as the server fixed it when the game started. It is kept
// apart from the node because players write the node's "data": who belongs to a game, and in
// which order the turn goes round, must not follow what a player wrote. Used on the data strand.
class GameSeats {
 public:
  explicit GameSeats(DurableWriter& writer) : writer_(writer) {}

  static Status createSchema(SqlDatabase& db);
  // Loads every game's seats; damaged ones are left out with a log line.
  Status load(SqlDatabase& db);

  // The seats of `room` in seat order; empty when none were recorded.
  const std::vector<std::string>& of(const std::string& room) const;
  bool holds(const std::string& room, const std::string& uid) const;

  void set(const std::string& room, std::vector<std::string> seats);
  void forget(const std::string& room);
  // Seats another instance on the shared database set or forgot, unless this one changed them
  // since (in `ownLater`).
  void applyRemote(const Json& record, const std::vector<const Json*>& ownLater);
  template <typename Gone>
  void forgetWhere(Gone gone) {
    std::vector<std::string> rooms;
    for (const auto& [room, seats] : seats_) {
      if (gone(room)) rooms.push_back(room);
    }
    for (const auto& room : rooms) forget(room);
  }

 private:
  DurableWriter& writer_;
  std::unordered_map<std::string, std::vector<std::string>> seats_;
};

// The seats of a game node started before seats were recorded: the ids of its "data/order"
// (stored form) in seat order that still have a key under "players". Players cannot add keys
// there, so an id slipped into the order is left out.
std::vector<std::string> seatsOfUnrecordedGame(const Json& node);

}  // namespace qv::server
