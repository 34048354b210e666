/*
 * Keeps a room's viewers, its admin and its confirmations, and turns the room into JSON and back.
 * Callers pass in the time: touch() notes a poll, expireViewers() drops those who stopped polling
 * through leave(), and isAbandoned() measures from the moment leave() saw the last one go. The
 * order of `viewers` is shared state that matters, since leave() picks the next admin by it.
 * record() and toStored() write different shapes, and only the latter is what fromStored() reads.
 */
#include "server/rooms/room.h"

#include <algorithm>

namespace qv::server {
namespace {

// Readers of one field of a stored room: each refuses a missing field or one of another kind.
Status readText(const Json& s, const char* key, std::string& out) {
  const auto it = s.find(key);
  if (it == s.end() || !it->is_string()) {
    return failure(std::string("\"") + key + "\" is not a text");
  }
  out = it->get<std::string>();
  return {};
}

Status readFlag(const Json& s, const char* key, bool& out) {
  const auto it = s.find(key);
  if (it == s.end() || !it->is_boolean()) {
    return failure(std::string("\"") + key + "\" is not a flag");
  }
  out = it->get<bool>();
  return {};
}

Status readNumber(const Json& s, const char* key, std::int64_t& out) {
  const auto it = s.find(key);
  // A number with a fraction is refused, even 5.0.
  if (it == s.end() || !it->is_number_integer()) {
    return failure(std::string("\"") + key + "\" is not a whole number");
  }
  out = it->get<std::int64_t>();
  return {};
}

Status readAny(const Json& s, const char* key, Json& out) {
  const auto it = s.find(key);
  // Only absence is refused; a null or a value of any kind passes.
  if (it == s.end()) return failure(std::string("\"") + key + "\" is missing");
  out = *it;
  return {};
}

}  // namespace

// The pointer leads into `viewers`, so it must not be kept across touch() or leave(), which may
// move the entries.
const RoomViewer* Room::viewer(const std::string& uid) const {
  const auto it = std::find_if(viewers.begin(), viewers.end(),
                               [&](const RoomViewer& v) { return v.uid == uid; });
  return it == viewers.end() ? nullptr : &*it;
}

int Room::maxPlayers() const {
  const auto it = matchInitData.find("maxPlayers");
  if (it == matchInitData.end() || !it->is_number_integer()) return kDefaultMaxPlayers;
  // A number out of range is pulled in rather than refused: 1 becomes 2.
  return std::clamp(it->get<int>(), 2, kDefaultMaxPlayers);
}

void Room::touch(const std::string& uid, std::int64_t nowMs) {
  for (auto& v : viewers) {
    if (v.uid == uid) {
      v.lastPollMs = nowMs;
      return;
    }
  }
  // A newcomer goes to the end, which keeps arrival order. Someone who left and came back counts
  // as new and loses the earlier place.
  viewers.push_back({uid, nowMs, nowMs});
  emptySinceMs = 0;
}

// `uid` is taken by value because expireViewers() passes the string inside the entry erased here;
// a reference would no longer name the one who left when compared with `admin`.
void Room::leave(std::string uid, std::int64_t nowMs) {
  const auto it = std::find_if(viewers.begin(), viewers.end(),
                               [&](const RoomViewer& v) { return v.uid == uid; });
  if (it == viewers.end()) return;
  viewers.erase(it);
  // Viewers stay in arrival order, so the first is the one who has stayed longest.
  if (uid == admin && !viewers.empty()) admin = viewers.front().uid;
  // With nobody left, `admin` stays as it was.
  if (viewers.empty()) emptySinceMs = nowMs;
}

bool Room::expireViewers(std::int64_t nowMs) {
  bool changed = false;
  for (std::size_t i = 0; i < viewers.size();) {
    if (nowMs - viewers[i].lastPollMs > kViewerTimeoutMs) {
      // The viewer counts as gone from the moment the timeout ran out, not from this check, so a
      // late check does not lengthen the life of an empty room.
      const std::int64_t leftAt = viewers[i].lastPollMs + kViewerTimeoutMs;
      // Erasing moves the next viewer into place i, so the index stays.
      leave(viewers[i].uid, leftAt);
      changed = true;
    } else {
      ++i;
    }
  }
  return changed;
}

bool Room::isAbandoned(std::int64_t nowMs) const {
  // emptySinceMs means something only while there are no viewers; touch() sets it to 0 when one
  // arrives.
  return viewers.empty() && nowMs - emptySinceMs > kEmptyRoomLifetimeMs;
}

void Room::settleConfirmations() {
  if (status != RoomStatus::Confirmations) return;
  for (const auto& [uid, v] : confirmed.items()) {
    // The admin's own entry is passed over, as the next status waits for the admin. Others must
    // hold the number 1; a JSON true does not equal it. With no entries the room moves on at once.
    if (uid != admin && v != 1) return;
  }
  status = RoomStatus::AdminConfirmation;
}

Json Room::record() const {
  // Here viewers are an object from uid to last poll, without the time they joined.
  Json viewerTimes = Json::object();
  for (const auto& v : viewers) viewerTimes[v.uid] = v.lastPollMs;
  Json r = {{"status", roomStatusText(status)},
            {"admin", {{"uid", admin}}},
            {"viewers", viewerTimes},
            {"name", name},
            {"game_url", gameUrl},
            {"chat", chat},
            {"matchInitData", matchInitData},
            {"created", createdMs}};
  // Empty or unset parts are left out rather than written as empty values.
  if (!confirmed.empty()) r["confirmed"] = confirmed;
  if (isPrivate) r["private_"] = 1;
  if (!userInitData.empty()) r["usersInitData"] = userInitData;
  return r;
}

Json Room::toStored() const {
  // A list keeps the arrival order that leave() relies on. The keys here must match those
  // fromStored() asks for, since it refuses a room when one is missing.
  Json list = Json::array();
  for (const auto& v : viewers) {
    list.push_back({{"uid", v.uid}, {"joined", v.joinedMs}, {"poll", v.lastPollMs}});
  }
  return {{"id", id},           {"name", name},         {"private", isPrivate},
          {"matchInitData", matchInitData}, {"admin", admin}, {"status", roomStatusText(status)},
          {"viewers", list},    {"confirmed", confirmed}, {"chat", chat},
          {"game_url", gameUrl}, {"userInitData", userInitData}, {"created", createdMs},
          {"emptySince", emptySinceMs}};
}

Result<Room> Room::fromStored(const Json& s) {
  if (!s.is_object()) return failure("not an object");
  Room r;
  std::string status;
  Json viewers;
  // All the reads run before the loop looks at them, and the first failure in this order is the
  // one returned.
  for (const Status& read :
       {readText(s, "id", r.id), readText(s, "name", r.name), readFlag(s, "private", r.isPrivate),
        readAny(s, "matchInitData", r.matchInitData), readText(s, "admin", r.admin),
        readText(s, "status", status), readAny(s, "viewers", viewers),
        readAny(s, "confirmed", r.confirmed), readAny(s, "chat", r.chat),
        readText(s, "game_url", r.gameUrl), readAny(s, "userInitData", r.userInitData),
        readNumber(s, "created", r.createdMs), readNumber(s, "emptySince", r.emptySinceMs)}) {
    if (!read) return read.failed();
  }
  const auto known = roomStatusNamed(status);
  // The text comes from the stored data, so at most 64 bytes of it go into the message.
  if (!known) return failure("unknown status \"" + status.substr(0, 64) + "\"");
  r.status = *known;
  if (!viewers.is_array()) return failure("\"viewers\" is not a list");
  for (const Json& v : viewers) {
    RoomViewer viewer;
    if (!v.is_object()) return failure("a viewer is not an object");
    for (const Status& read :
         {readText(v, "uid", viewer.uid), readNumber(v, "joined", viewer.joinedMs),
          readNumber(v, "poll", viewer.lastPollMs)}) {
      if (!read) return failure("viewer: " + read.error());
    }
    r.viewers.push_back(std::move(viewer));
  }
  return r;
}

Json withNewestMessage(const Json& chat, const std::string& uid, const std::string& message) {
  Json out = Json::array();
  // The new message comes first and counts towards the limit, so a chat already holding kMaxChat
  // messages loses its last, the oldest.
  out.push_back({{"player", uid}, {"msg", message}});
  if (chat.is_array()) {
    for (const auto& m : chat) {
      if (out.size() >= Room::kMaxChat) break;
      // Nulls are dropped and take up no place in the limit. A chat that is not a list counts as
      // empty.
      if (!m.is_null()) out.push_back(m);
    }
  }
  return out;
}

}  // namespace qv::server
