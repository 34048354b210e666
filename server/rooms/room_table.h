#pragma once

#include "server/rooms/room.h"
#include "server/store/durable_writer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace qv::server {

// The live rooms, kept durable as one row per room. Used on the data strand.
class RoomTable {
 public:
  // How old the poll times kept on disk may grow while viewers only poll: after a restart a
  // viewer then still has most of its timeout to poll again.
  static constexpr std::int64_t kPollTimeSaveMs = 4'000;

  explicit RoomTable(DurableWriter& writer) : writer_(writer) {}

  static Status createSchema(SqlDatabase& db);
  // Loads every room; a damaged one is left out with a log line.
  Status load(SqlDatabase& db);

  Room* find(const std::string& id);
  bool contains(const std::string& id) const { return rooms_.count(id) > 0; }
  // Stores a room as it is now (new or changed). Until the write is durable the room counts
  // as unsettled.
  void save(const Room& room);
  // For a room whose only change is that viewers polled: stores it once its newest poll time on
  // disk is kPollTimeSaveMs old, and leaves it settled, since no reply rests on those times.
  void savePollTimes(const Room& room, std::int64_t nowMs);
  void remove(const std::string& id);
  // True while a change or the removal of room `id` is not yet durable: a reply that shows the
  // room must then wait for the writer.
  bool unsettled(const std::string& id) const;
  // A room another instance on the shared database changed or removed. This instance's own
  // later changes of it (in `ownLater`) are applied again over the change.
  void applyRemote(const Json& record, const std::vector<const Json*>& ownLater);


  std::map<std::string, Room>& all() { return rooms_; }

 private:
  void write(const Room& room, bool onlyPollTimes);
  // Counts `id` as unsettled until this change of it is durable.
  void noteChange(const std::string& id);

  DurableWriter& writer_;
  std::map<std::string, Room> rooms_;
  std::uint64_t changes_ = 0;
  std::unordered_map<std::string, std::uint64_t> lastChange_;  // room -> its change in flight
  std::unordered_map<std::string, std::int64_t> pollTimesSavedMs_;
  // On a shared database: each room as last stored or applied here, what its next change is
  // measured against.
  std::unordered_map<std::string, Json> lastStored_;
};

// A fresh room id: 5 upper-case letters or digits for which `taken` is false.
Result<std::string> newRoomId(const std::function<bool(const std::string&)>& taken);

}  // namespace qv::server
