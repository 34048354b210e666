#include "server/rooms/room_table.h"

#include "engine/net/json_reader.h"
#include "server/core/log.h"
#include "server/core/random.h"

#include <algorithm>

namespace qv::server {

Status RoomTable::createSchema(SqlDatabase& db) {
  return db.exec("CREATE TABLE IF NOT EXISTS room (id TEXT PRIMARY KEY, state TEXT NOT NULL)");
}

Status RoomTable::load(SqlDatabase& db) {
  return db.prepare("SELECT id, state FROM room").forEachRow([this](const Statement& row) {
    const auto stored = qv::readJson(row.text(1)).value;
    Result<Room> room = stored ? Room::fromStored(*stored) : Result<Room>(failure("not JSON"));
    if (!room) {
      logLine("rooms: skipped a damaged room row " + row.text(0) + ": " + room.error());
      return;
    }
    rooms_[room->id] = std::move(*room);
  });
}

Room* RoomTable::find(const std::string& id) {
  const auto it = rooms_.find(id);
  return it == rooms_.end() ? nullptr : &it->second;
}

void RoomTable::save(const Room& room) {
  write(room);
  noteChange(room.id);
}

void RoomTable::savePollTimes(const Room& room, std::int64_t nowMs) {
  const auto saved = pollTimesSavedMs_.find(room.id);
  if (saved != pollTimesSavedMs_.end() && nowMs - saved->second < kPollTimeSaveMs) return;
  write(room);
}

void RoomTable::write(const Room& room) {
  Room& kept = rooms_[room.id];
  if (&kept != &room) kept = room;
  std::int64_t newestPoll = 0;
  for (const auto& v : room.viewers) newestPoll = std::max(newestPoll, v.lastPollMs);
  pollTimesSavedMs_[room.id] = newestPoll;
  Json stored = room.toStored();
  writer_.write([id = room.id, state = toText(stored)](SqlDatabase& db) {
    return db
        .prepare(
            "INSERT INTO room (id, state) VALUES (?1, ?2)"
            " ON CONFLICT (id) DO UPDATE SET state = excluded.state")
        .bind(1, id)
        .bind(2, state)
        .run();
  });
  if (writer_.publishing()) {
    writer_.publish("room", Json{{"id", room.id}, {"state", std::move(stored)}});
  }
}

void RoomTable::remove(const std::string& id) {
  rooms_.erase(id);
  pollTimesSavedMs_.erase(id);
  writer_.write([id](SqlDatabase& db) {
    return db.prepare("DELETE FROM room WHERE id = ?1").bind(1, id).run();
  });
  if (writer_.publishing()) writer_.publish("room", Json{{"id", id}, {"state", nullptr}});
  noteChange(id);
}

void RoomTable::noteChange(const std::string& id) {
  lastChange_[id] = ++changes_;
  // A later change of the room keeps it unsettled until that one is durable in turn.
  writer_.whenDurable([this, id, change = changes_] {
    const auto it = lastChange_.find(id);
    if (it != lastChange_.end() && it->second == change) lastChange_.erase(it);
  });
}

void RoomTable::applyRemote(const Json& record, const std::vector<const Json*>& ownLater) {
  const std::string id = record.value("id", "");
  for (const Json* mine : ownLater) {
    if (mine->value("id", "") == id) return;
  }
  const auto stored = record.find("state");
  if (stored == record.end() || stored->is_null()) {
    rooms_.erase(id);
    pollTimesSavedMs_.erase(id);
    return;
  }
  Result<Room> room = Room::fromStored(*stored);
  if (!room) {
    logLine("rooms: left out a damaged room " + id + " of another instance: " + room.error());
    return;
  }
  std::int64_t newestPoll = 0;
  for (const auto& v : room->viewers) newestPoll = std::max(newestPoll, v.lastPollMs);
  pollTimesSavedMs_[id] = newestPoll;
  rooms_[id] = std::move(*room);
}

bool RoomTable::unsettled(const std::string& id) const { return lastChange_.count(id) > 0; }

Result<std::string> newRoomId(const std::function<bool(const std::string&)>& taken) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (;;) {
    Result<std::string> id = randomText(5, std::string_view(kAlphabet, 36));
    if (!id || !taken(*id)) return id;
  }
}

}  // namespace qv::server
