/*
 * Keeps seat orders in a map and mirrors local changes to the game_seats table and, when the
 * writer is publishing, to "seats" records. load fills the map from the table; set and forget
 * change map, table and record together, whereas applyRemote takes such a record into the map
 * alone, so nothing is written or published a second time. seatsOfUnrecordedGame rebuilds an order
 * from the game node itself.
 */
#include "server/rtdb/game_seats.h"

#include "engine/net/json_reader.h"
#include "server/core/log.h"

#include <algorithm>
#include <charconv>

namespace qv::server {

Status GameSeats::createSchema(SqlDatabase& db) {
  return db.exec(
      "CREATE TABLE IF NOT EXISTS game_seats (room TEXT PRIMARY KEY, seats TEXT NOT NULL)");
}

Status GameSeats::load(SqlDatabase& db) {
  return db.prepare("SELECT room, seats FROM game_seats").forEachRow([this](const Statement& row) {
    const auto seats = qv::readJson(row.text(1), {.maxDepth = 2}).value;
    std::vector<std::string> order;
    // all_of fills `order` as it checks and stops at the first entry that is not a string. An
    // empty array passes, and then reads the same as no record.
    const bool valid = seats && seats->is_array() &&
                       std::all_of(seats->begin(), seats->end(), [&](const Json& uid) {
                         if (!uid.is_string()) return false;
                         order.push_back(uid.get<std::string>());
                         return true;
                       });
    if (!valid) {
      logLine("rtdb: skipped the damaged seats of game " + row.text(0));
      return;
    }
    seats_[row.text(0)] = std::move(order);
  });
}

// The reference points into the map, so copy it before a set, forget or applyRemote on the same
// room.
const std::vector<std::string>& GameSeats::of(const std::string& room) const {
  static const std::vector<std::string> kNone;
  const auto it = seats_.find(room);
  return it == seats_.end() ? kNone : it->second;
}

bool GameSeats::holds(const std::string& room, const std::string& uid) const {
  const auto& seats = of(room);
  return std::find(seats.begin(), seats.end(), uid) != seats.end();
}

void GameSeats::set(const std::string& room, std::vector<std::string> seats) {
  writer_.write([room, text = toText(Json(seats))](SqlDatabase& db) {
    return db
        .prepare(
            "INSERT INTO game_seats (room, seats) VALUES (?1, ?2)"
            " ON CONFLICT (room) DO UPDATE SET seats = excluded.seats")
        .bind(1, room)
        .bind(2, text)
        .run();
  });
  if (writer_.publishing()) writer_.publish("seats", Json{{"room", room}, {"seats", seats}});
  // Moved last, since the row text and the record are both made from `seats` first.
  seats_[room] = std::move(seats);
}

void GameSeats::forget(const std::string& room) {
  // A room without an entry causes no delete and no record. `room` is read again after the erase,
  // so it must not refer to the map's own key; forgetWhere passes copies.
  if (seats_.erase(room) == 0) return;
  writer_.write([room](SqlDatabase& db) {
    return db.prepare("DELETE FROM game_seats WHERE room = ?1").bind(1, room).run();
  });
  if (writer_.publishing()) writer_.publish("seats", Json{{"room", room}, {"seats", nullptr}});
}

std::vector<std::string> seatsOfUnrecordedGame(const Json& node) {
  const auto data = node.find("data");
  const auto players = node.find("players");
  if (data == node.end() || !data->is_object() || players == node.end() ||
      !players->is_object()) {
    return {};
  }
  const auto order = data->find("order");
  if (order == data->end() || !order->is_object()) return {};
  std::vector<std::pair<long, std::string>> seats;
  for (const auto& [key, uid] : order->items()) {
    long index = 0;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
    if (ec != std::errc() || end != key.data() + key.size() || !uid.is_string() ||
        !players->contains(uid.get<std::string>())) {
      continue;
    }
    seats.emplace_back(index, uid.get<std::string>());
  }
  // Numeric order puts "10" after "2". With players a and c, the order
  // {"0":"a","1":"b","2":"a","10":"c"} gives a, c: b is not a player and the second a is dropped.
  std::sort(seats.begin(), seats.end());
  std::vector<std::string> out;
  for (auto& [index, uid] : seats) {
    if (std::find(out.begin(), out.end(), uid) == out.end()) out.push_back(std::move(uid));
  }
  return out;
}

void GameSeats::applyRemote(const Json& record, const std::vector<const Json*>& ownLater) {
  const std::string room = record.value("room", "");
  for (const Json* mine : ownLater) {
    if (mine->value("room", "") == room) return;
  }
  const auto seats = record.find("seats");
  // forget publishes null seats, which end up here and erase the room.
  if (seats == record.end() || !seats->is_array()) {
    seats_.erase(room);
    return;
  }
  std::vector<std::string> order;
  for (const auto& uid : *seats) {
    if (uid.is_string()) order.push_back(uid.get<std::string>());
  }
  seats_[room] = std::move(order);
}

}  // namespace qv::server
