#include "server/rooms/room_table.h"

#include "engine/net/json_reader.h"
#include "server/core/log.h"
#include "server/core/random.h"

namespace qv::server {

Status RoomTable::createSchema(Sqlite& db) {
  return db.exec("CREATE TABLE IF NOT EXISTS room (id TEXT PRIMARY KEY, state TEXT NOT NULL)");
}

Status RoomTable::load(Sqlite& db) {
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
  Room& kept = rooms_[room.id];
  if (&kept != &room) kept = room;
  writer_.write([id = room.id, state = toText(room.toStored())](Sqlite& db) {
    return db.prepare("INSERT OR REPLACE INTO room (id, state) VALUES (?1, ?2)")
        .bind(1, id)
        .bind(2, state)
        .run();
  });
}

void RoomTable::remove(const std::string& id) {
  rooms_.erase(id);
  writer_.write([id](Sqlite& db) {
    return db.prepare("DELETE FROM room WHERE id = ?1").bind(1, id).run();
  });
}

Result<std::string> newRoomId(const std::function<bool(const std::string&)>& taken) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (;;) {
    Result<std::string> id = randomText(5, std::string_view(kAlphabet, 36));
    if (!id || !taken(*id)) return id;
  }
}

}  // namespace qv::server
