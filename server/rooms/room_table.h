#pragma once

#include "server/rooms/room.h"
#include "server/sqlite/durable_writer.h"

#include <functional>
#include <map>
#include <string>

namespace qv::server {

// The live rooms, kept durable as one row per room. Used on the data strand.
class RoomTable {
 public:
  explicit RoomTable(DurableWriter& writer) : writer_(writer) {}

  static Status createSchema(Sqlite& db);
  // Loads every room; a damaged one is left out with a log line.
  Status load(Sqlite& db);

  Room* find(const std::string& id);
  bool contains(const std::string& id) const { return rooms_.count(id) > 0; }
  // Stores a room as it is now (new or changed).
  void save(const Room& room);
  void remove(const std::string& id);

  std::map<std::string, Room>& all() { return rooms_; }

 private:
  DurableWriter& writer_;
  std::map<std::string, Room> rooms_;
};

// A fresh room id: 5 upper-case letters or digits for which `taken` is false.
Result<std::string> newRoomId(const std::function<bool(const std::string&)>& taken);

}  // namespace qv::server
