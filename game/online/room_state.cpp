/*
 * Merges a polled room record into the kept RoomState and reports the differences through
 * RoomRecordReactions. The reactions run synchronously between the writes, so where a write stands
 * relative to a signal decides what the reaction reads from the room. The maps are replaced whole
 * by each record, while admin, status and name keep their old text when the record lacks them.
 * roomIsFull works from the viewers and match settings stored here.
 */
#include "game/online/room_state.h"

#include "game/online/map_difference.h"

namespace qv::game {

namespace {

using nlohmann::json;

json mapOrEmpty(const json& record, const char* key) {
  const json* map = mapAt(record, key);
  return map ? *map : json::object();
}

// The result points into `record`, so it is valid only while that record lives unchanged. Null
// covers both a missing key and a value that is not text.
const std::string* textAt(const json& record, const char* key) {
  const auto it = record.find(key);
  if (it == record.end() || !it->is_string()) return nullptr;
  return it->get_ptr<const std::string*>();
}

const std::string* adminUid(const json& record) {
  const json* admin = mapAt(record, "admin");
  return admin ? textAt(*admin, "uid") : nullptr;
}

// Takes `fresh` into `field` and raises `signal` when the record holds a different text.
void takeChangedText(std::string& field, const std::string* fresh, int signal,
                     RoomRecordReactions& reactions) {
  if (fresh == nullptr || *fresh == field) return;
  // Written before the signal, so the reaction already reads the new text.
  field = *fresh;
  reactions.roomSignal(signal);
}

// The callback holds references to `room` and `reactions` and must not outlive them.
KeyReport raising(RoomState& room, RoomRecordReactions& reactions, int signal) {
  return [&room, &reactions, signal](const std::string& key) {
    room.var_change = key;
    reactions.roomSignal(signal);
  };
}

}  // namespace

void applyRoomRecord(RoomState& room, const json& record, RoomRecordReactions& reactions) {
  if (!record.is_object()) return;

  OnlineRooms_mapDiference_value(mapAt(record, "confirmed"), &room.confirmed,
                                 raising(room, reactions, room_signal::kPlayerConfirmed));
  room.matchInitData = mapOrEmpty(record, "matchInitData");
  room.confirmed = mapOrEmpty(record, "confirmed");

  // Both walks run against the previous poll's viewers, which the reactions may count.
  const json* freshViewers = mapAt(record, "viewers");
  // With a kept and a and b in the record, this walk reports b; the one with the maps swapped
  // reports nobody.
  OnlineRooms_mapDiference_key(&room.viewers, freshViewers, raising(room, reactions, room_signal::kViewerAdded));
  const json previousViewers = room.viewers;
  OnlineRooms_mapDiference_key(freshViewers, &previousViewers, raising(room, reactions, room_signal::kViewerLeft));
  room.viewers = mapOrEmpty(record, "viewers");
  reactions.roomSignal(room_signal::kViewersRefreshed);

  takeChangedText(room.admin, adminUid(record), room_signal::kAdminChanged, reactions);
  takeChangedText(room.status, textAt(record, "status"), room_signal::kStatusChanged, reactions);
  takeChangedText(room.name, textAt(record, "name"), room_signal::kNameChanged, reactions);

  if (room.game_url.empty()) {
    if (const std::string* url = textAt(record, "game_url")) room.game_url = *url;
  }

  // Presence alone counts, so "private_": false also gives 1.
  const int private_ = record.contains("private_") ? 1 : 0;
  if (private_ != room.private_) {
    room.private_ = private_;
    reactions.roomSignal(room_signal::kPrivacyChanged);
  }

  const auto chat = record.find("chat");
  if (chat != record.end()) {
    json messages;
    OnlineRooms_listCopy_withMaps(messages, *chat);
    reactions.roomChat(messages);
  }
}

int roomMaxPlayers(const json& matchInitData) {
  if (!matchInitData.is_object()) return kDefaultMaxPlayers;
  const auto it = matchInitData.find("maxPlayers");
  if (it == matchInitData.end() || !it->is_number_integer()) return kDefaultMaxPlayers;
  const auto n = it->get<long long>();
  // The range is checked before the cast to int: 3 stays 3, while 1 and 7 give 4.
  return n >= 2 && n <= 4 ? static_cast<int>(n) : kDefaultMaxPlayers;
}

bool roomIsFull(const RoomState& room) {
  return static_cast<int>(room.viewers.size()) >= roomMaxPlayers(room.matchInitData);
}

}  // namespace qv::game
