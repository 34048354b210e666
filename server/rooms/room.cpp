#include "server/rooms/room.h"

#include <algorithm>

namespace quorvel::server {

const RoomViewer* Room::viewer(const std::string& uid) const {
  const auto it = std::find_if(viewers.begin(), viewers.end(),
                               [&](const RoomViewer& v) { return v.uid == uid; });
  return it == viewers.end() ? nullptr : &*it;
}

int Room::maxPlayers() const {
  const auto it = matchInitData.find("maxPlayers");
  if (it == matchInitData.end() || !it->is_number_integer()) return kDefaultMaxPlayers;
  return std::clamp(it->get<int>(), 2, kDefaultMaxPlayers);
}

void Room::touch(const std::string& uid, std::int64_t nowMs) {
  for (auto& v : viewers) {
    if (v.uid == uid) {
      v.lastPollMs = nowMs;
      return;
    }
  }
  viewers.push_back({uid, nowMs, nowMs});
  emptySinceMs = 0;
}

void Room::leave(std::string uid, std::int64_t nowMs) {
  const auto it = std::find_if(viewers.begin(), viewers.end(),
                               [&](const RoomViewer& v) { return v.uid == uid; });
  if (it == viewers.end()) return;
  viewers.erase(it);
  // Viewers stay in arrival order, so the first is the one who has stayed longest.
  if (uid == admin && !viewers.empty()) admin = viewers.front().uid;
  if (viewers.empty()) emptySinceMs = nowMs;
}

bool Room::expireViewers(std::int64_t nowMs) {
  bool changed = false;
  for (std::size_t i = 0; i < viewers.size();) {
    if (nowMs - viewers[i].lastPollMs > kViewerTimeoutMs) {
      const std::int64_t leftAt = viewers[i].lastPollMs + kViewerTimeoutMs;
      leave(viewers[i].uid, leftAt);
      changed = true;
    } else {
      ++i;
    }
  }
  return changed;
}

bool Room::isAbandoned(std::int64_t nowMs) const {
  return viewers.empty() && nowMs - emptySinceMs > kEmptyRoomLifetimeMs;
}

Json Room::record() const {
  Json viewerTimes = Json::object();
  for (const auto& v : viewers) viewerTimes[v.uid] = v.lastPollMs;
  Json r = {{"status", status},
            {"admin", {{"uid", admin}}},
            {"viewers", viewerTimes},
            {"name", name},
            {"game_url", gameUrl},
            {"chat", chat},
            {"matchInitData", matchInitData},
            {"created", createdMs}};
  if (!confirmed.empty()) r["confirmed"] = confirmed;
  if (isPrivate) r["private_"] = 1;
  if (!userInitData.empty()) r["usersInitData"] = userInitData;
  return r;
}

Json Room::toStored() const {
  Json list = Json::array();
  for (const auto& v : viewers) {
    list.push_back({{"uid", v.uid}, {"joined", v.joinedMs}, {"poll", v.lastPollMs}});
  }
  return {{"id", id},           {"name", name},         {"private", isPrivate},
          {"matchInitData", matchInitData}, {"admin", admin}, {"status", status},
          {"viewers", list},    {"confirmed", confirmed}, {"chat", chat},
          {"game_url", gameUrl}, {"userInitData", userInitData}, {"created", createdMs},
          {"emptySince", emptySinceMs}};
}

std::optional<Room> Room::fromStored(const Json& s) {
  try {
    Room r;
    r.id = s.at("id").get<std::string>();
    r.name = s.at("name").get<std::string>();
    r.isPrivate = s.at("private").get<bool>();
    r.matchInitData = s.at("matchInitData");
    r.admin = s.at("admin").get<std::string>();
    r.status = s.at("status").get<std::string>();
    for (const auto& v : s.at("viewers")) {
      r.viewers.push_back({v.at("uid").get<std::string>(), v.at("joined").get<std::int64_t>(),
                           v.at("poll").get<std::int64_t>()});
    }
    r.confirmed = s.at("confirmed");
    r.chat = s.at("chat");
    r.gameUrl = s.at("game_url").get<std::string>();
    r.userInitData = s.at("userInitData");
    r.createdMs = s.at("created").get<std::int64_t>();
    r.emptySinceMs = s.at("emptySince").get<std::int64_t>();
    return r;
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

Json withNewestMessage(const Json& chat, const std::string& uid, const std::string& message) {
  Json out = Json::array();
  out.push_back({{"player", uid}, {"msg", message}});
  if (chat.is_array()) {
    for (const auto& m : chat) {
      if (out.size() >= Room::kMaxChat) break;
      if (!m.is_null()) out.push_back(m);
    }
  }
  return out;
}

}  // namespace quorvel::server
