/*
 * Holds the live rooms in memory and queues their changes for the `room` table, one row of JSON
 * text per room. Memory changes at once, while the row follows when the writer commits. If the
 * writer is publishing, only deltas are stored and sent, and applyRemote merges those of other
 * instances; lastStored_ is the state the next delta is measured from.
 */
#include "server/rooms/room_table.h"

#include "engine/net/json_reader.h"
#include "server/core/log.h"
#include "server/core/random.h"
#include "server/rooms/room_delta.h"

#include <algorithm>

namespace qv::server {
namespace {

Status storeRoom(SqlDatabase& db, const std::string& id, const std::string& state) {
  return db
      .prepare(
          "INSERT INTO room (id, state) VALUES (?1, ?2)"
          " ON CONFLICT (id) DO UPDATE SET state = excluded.state")
      .bind(1, id)
      .bind(2, state)
      .run();
}

// Reads the row inside the write itself, so the delta lands on whatever earlier changes have left
// there. A missing row counts as an empty state; a failed read returns before anything is
// overwritten.
Status storeRoomDelta(SqlDatabase& db, const std::string& id, const Json& delta) {
  std::string state;
  const Status read = db.prepare("SELECT state FROM room WHERE id = ?1")
                          .bind(1, id)
                          .forEachRow([&](const Statement& row) { state = row.text(0); });
  if (!read) return read;
  auto current = state.empty() ? std::optional<Json>(Json()) : qv::readJson(state).value;
  if (!current) {
    logLine("rooms: the stored room " + id + " is damaged; its changes start it afresh");
    current = Json();
  }
  return storeRoom(db, id, toText(applyRoomDelta(std::move(*current), delta)));
}

}  // namespace

Status RoomTable::createSchema(SqlDatabase& db) {
  return db.exec("CREATE TABLE IF NOT EXISTS room (id TEXT PRIMARY KEY, state TEXT NOT NULL)");
}

Status RoomTable::load(SqlDatabase& db) {
  return db.prepare("SELECT id, state FROM room").forEachRow([this](const Statement& row) {
    const auto stored = qv::readJson(row.text(1)).value;
    Result<Room> room = stored ? Room::fromStored(*stored) : Result<Room>(failure("not JSON"));
    if (!room) {
      // A damaged row is left in the table and does not stop the other rooms from loading.
      logLine("rooms: skipped a damaged room row " + row.text(0) + ": " + room.error());
      return;
    }
    // Must come before the next line, which moves the room's contents away.
    lastStored_[room->id] = room->toStored();
    rooms_[room->id] = std::move(*room);
  });
}

Room* RoomTable::find(const std::string& id) {
  const auto it = rooms_.find(id);
  return it == rooms_.end() ? nullptr : &it->second;
}

void RoomTable::save(const Room& room) {
  write(room, false);
  noteChange(room.id);
}

// Skips the write while the newest poll time saved is less than kPollTimeSaveMs old. It does not
// call noteChange, so a mere poll never makes a room unsettled.
void RoomTable::savePollTimes(const Room& room, std::int64_t nowMs) {
  const auto saved = pollTimesSavedMs_.find(room.id);
  if (saved != pollTimesSavedMs_.end() && nowMs - saved->second < kPollTimeSaveMs) return;
  write(room, true);
}

void RoomTable::write(const Room& room, bool onlyPollTimes) {
  Room& kept = rooms_[room.id];
  // `room` is often the kept object itself, as handed out by find; then there is nothing to copy.
  if (&kept != &room) kept = room;
  std::int64_t newestPoll = 0;
  for (const auto& v : room.viewers) newestPoll = std::max(newestPoll, v.lastPollMs);
  pollTimesSavedMs_[room.id] = newestPoll;
  Json stored = room.toStored();
  if (!writer_.publishing()) {
    writer_.write([id = room.id, state = toText(stored)](SqlDatabase& db) {
      return storeRoom(db, id, state);
    });
    return;
  }
  // Instances sharing the database send and store only what changed, each change applied to
  // the row as it is when the change's batch commits, in the order every instance follows.
  const auto last = lastStored_.find(room.id);
  Json delta = onlyPollTimes ? pollTimesDelta(stored)
                             : roomDelta(last != lastStored_.end() ? last->second : Json(), stored);
  lastStored_[room.id] = std::move(stored);
  // The lambda takes its own copy of the delta, because the publish below moves the original away.
  writer_.write([id = room.id, delta](SqlDatabase& db) { return storeRoomDelta(db, id, delta); });
  writer_.publish("room", Json{{"id", room.id}, {"delta", std::move(delta)}});
}

void RoomTable::remove(const std::string& id) {
  rooms_.erase(id);
  pollTimesSavedMs_.erase(id);
  writer_.write([id](SqlDatabase& db) {
    return db.prepare("DELETE FROM room WHERE id = ?1").bind(1, id).run();
  });
  lastStored_.erase(id);
  if (writer_.publishing()) writer_.publish("room", Json{{"id", id}, {"gone", true}});
  noteChange(id);
}

void RoomTable::noteChange(const std::string& id) {
  // The counter is shared by all rooms, so each change has its own number. If a room has changes 7
  // and 8, the entry reads 8 when 7 becomes durable and stays; it goes once 8 is durable.
  lastChange_[id] = ++changes_;
  // A later change of the room keeps it unsettled until that one is durable in turn.
  writer_.whenDurable([this, id, change = changes_] {
    const auto it = lastChange_.find(id);
    if (it != lastChange_.end() && it->second == change) lastChange_.erase(it);
  });
}

// Updates memory only and neither writes nor publishes, so a change received is not sent round
// again. `ownLater` holds this instance's records that come after `record` in the shared order.
void RoomTable::applyRemote(const Json& record, const std::vector<const Json*>& ownLater) {
  const std::string id = record.value("id", "");
  if (record.value("gone", false)) {
    rooms_.erase(id);
    pollTimesSavedMs_.erase(id);
    lastStored_.erase(id);
    return;
  }
  const Room* known = find(id);
  Json stored = applyRoomDelta(known ? known->toStored() : Json(), record.value("delta", Json()));
  // This instance's own later changes of the room stand over the other's; their messages are
  // in the chat already.
  for (const Json* mine : ownLater) {
    if (mine->value("id", "") == id && mine->contains("delta")) {
      stored = applyRoomDelta(std::move(stored), (*mine)["delta"], false);
    }
  }
  Result<Room> room = Room::fromStored(stored);
  // The tables are not touched until this check has passed, so a bad merge leaves the known room
  // as it was.
  if (!room) {
    logLine("rooms: left out a damaged room " + id + " of another instance: " + room.error());
    return;
  }
  room->settleConfirmations();
  std::int64_t newestPoll = 0;
  for (const auto& v : room->viewers) newestPoll = std::max(newestPoll, v.lastPollMs);
  pollTimesSavedMs_[id] = newestPoll;
  rooms_[id] = std::move(*room);
  // This is the merged state from before settleConfirmations, so whatever settling changed still
  // counts as a difference at the next save.
  lastStored_[id] = std::move(stored);
}

bool RoomTable::unsettled(const std::string& id) const { return lastChange_.count(id) > 0; }

// Draws codes until one is free; a failure of the random source is returned at once, without
// asking `taken`. Five of 36 characters give 60,466,176 codes, so repeats are rare while few are
// in use.
Result<std::string> newRoomId(const std::function<bool(const std::string&)>& taken) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (;;) {
    // The length 36 keeps the array's closing zero byte out of the alphabet.
    Result<std::string> id = randomText(5, std::string_view(kAlphabet, 36));
    if (!id || !taken(*id)) return id;
  }
}

}  // namespace qv::server
