#include "server/rooms/room_table.h"

#include "engine/net/json_reader.h"
#include "server/core/log.h"
#include "server/core/random.h"

namespace quorvel::server {

void RoomTable::createSchema(Sqlite& db) {
  db.exec("CREATE TABLE IF NOT EXISTS room (id TEXT PRIMARY KEY, state TEXT NOT NULL)");
}

void RoomTable::load(Sqlite& db) {
  Statement& rows = db.prepare("SELECT id, state FROM room");
  while (rows.step()) {
    const auto stored = qv::readJson(rows.text(1)).value;
    auto room = stored ? Room::fromStored(*stored) : std::nullopt;
    if (!room) {
      logLine("rooms: skipped a damaged room row " + rows.text(0));
      continue;
    }
    rooms_[room->id] = std::move(*room);
  }
  rows.reset();
}

Room* RoomTable::find(const std::string& id) {
  const auto it = rooms_.find(id);
  return it == rooms_.end() ? nullptr : &it->second;
}

void RoomTable::save(const Room& room) {
  Room& kept = rooms_[room.id];
  if (&kept != &room) kept = room;
  writer_.write([id = room.id, state = toText(room.toStored())](Sqlite& db) {
    db.prepare("INSERT OR REPLACE INTO room (id, state) VALUES (?1, ?2)")
        .bind(1, id)
        .bind(2, state)
        .run();
  });
}

void RoomTable::remove(const std::string& id) {
  rooms_.erase(id);
  writer_.write([id](Sqlite& db) {
    db.prepare("DELETE FROM room WHERE id = ?1").bind(1, id).run();
  });
}

std::string newRoomId(const std::function<bool(const std::string&)>& taken) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (;;) {
    std::string id = randomText(5, std::string_view(kAlphabet, 36));
    if (!taken(id)) return id;
  }
}

}  // namespace quorvel::server
