/*
 * Turns reply bodies into plain values for the online screens. Each reader first parses the body
 * through readObject, then picks out fields one at a time; an optional field that is missing or of
 * the wrong type leaves its default instead of failing the reply. A reader gives up only when the
 * body is no JSON object or lacks the part that identifies or carries its answer.
 */
#include "game/online/room_replies.h"

#include "engine/net/json_reader.h"
#include "game/online/room_state.h"

namespace qv::game {

namespace {

using nlohmann::json;

// A value of another type counts as missing: a name of 7 reads as the fallback.
std::string textOr(const json& object, const char* key, std::string fallback = {}) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

std::optional<json> readObject(std::string_view body, std::string& why) {
  JsonRead read = readJson(body);
  if (!read.value) {
    why = "reply is not JSON: " + read.why;
    return std::nullopt;
  }
  if (!read.value->is_object()) {
    why = "reply is not an object";
    return std::nullopt;
  }
  return std::move(read.value);
}

}  // namespace

ViewerReply readViewerReply(int httpStatus, std::string_view body) {
  ViewerReply reply;
  const std::optional<json> object = readObject(body, reply.why);
  if (!object) return reply;
  // Checked before the status, so a refused reply that still names the event counts as a poll
  // reply.
  if (textOr(*object, "event") != "OnlineRoom_viewer") {
    reply.why = "reply names no viewer event";
    return reply;
  }
  reply.isPollReply = true;
  reply.ok = httpStatus == kHttpOk;
  // On any other status the id, the gone flag and the record keep their defaults, even if the body
  // holds them.
  if (!reply.ok) return reply;
  reply.roomID = textOr(*object, "roomID");
  reply.roomGone = textOr(*object, "error") == "not_exists";
  const auto record = object->find("onlineRoom");
  if (record != object->end() && record->is_object()) reply.record = *record;
  return reply;
}

RoomListing readRoomListing(const std::string& roomID, const json& record) {
  RoomListing listing;
  listing.roomID = roomID;
  // The entry then has just its id, with maxPlayers still 0.
  if (!record.is_object()) return listing;
  listing.record = record;
  listing.name = textOr(record, "name");
  const auto viewers = record.find("viewers");
  if (viewers != record.end() && viewers->is_object()) listing.viewerCount = static_cast<int>(viewers->size());
  const auto settings = record.find("matchInitData");
  const json matchInitData = settings != record.end() && settings->is_object() ? *settings : json::object();
  const auto rules = matchInitData.find("rules");
  if (rules != matchInitData.end() && rules->is_number_integer()) {
    const auto r = rules->get<long long>();
    // Out-of-range rules stay at -1, as 9 does; so does 2.0, which is not an integer in JSON
    // terms.
    if (r >= 0 && r <= 2) listing.rules = static_cast<int>(r);
  }
  listing.maxPlayers = roomMaxPlayers(matchInitData);
  return listing;
}

std::optional<std::vector<RoomListing>> readSearchList(std::string_view body) {
  std::string why;
  const std::optional<json> object = readObject(body, why);
  if (!object) return std::nullopt;
  const auto list = object->find("list");
  if (list == object->end() || !list->is_object()) return std::nullopt;
  std::vector<RoomListing> rooms;
  // items() walks the keys in sorted order, so rooms come out by id, not in the order of the text.
  for (const auto& [roomID, record] : list->items()) rooms.push_back(readRoomListing(roomID, record));
  return rooms;
}

std::optional<std::string> readCreatedRoomID(std::string_view body) {
  std::string why;
  const std::optional<json> object = readObject(body, why);
  if (!object) return std::nullopt;
  std::string roomID = textOr(*object, "roomID");
  if (roomID.empty()) return std::nullopt;
  return roomID;
}

}  // namespace qv::game
