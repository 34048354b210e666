/*
 * Turns two stored forms of a room into a delta and applies such a delta to another copy of the
 * room. roomDelta sends each changed top-level key down one of four paths: viewers by uid, chat as
 * the messages in front, other objects sub-key by sub-key, and the rest as whole values.
 * applyRoomDelta works through the parts in a fixed order, with poll times after viewers so that
 * they meet the updated list. Both functions hold no state, so the result depends on their
 * arguments alone.
 */
#include "server/rooms/room_delta.h"

#include "server/rooms/room.h"

#include <algorithm>

namespace qv::server {
namespace {

// Indexes the viewer array by uid. Entries without a text uid are dropped, and a later entry with
// the same uid replaces the earlier one. The array's order is lost here, which is why
// applyRoomDelta sorts the list again.
Json viewersByUid(const Json& list) {
  Json byUid = Json::object();
  if (!list.is_array()) return byUid;
  for (const auto& v : list) {
    if (v.is_object() && v.contains("uid") && v["uid"].is_string()) byUid[v["uid"].get<std::string>()] = v;
  }
  return byUid;
}

// How many messages `after` has in front of what `before` held, or -1 when it is not `before`
// with messages put in front (and the oldest dropped).
long newMessages(const Json& before, const Json& after) {
  if (!before.is_array() || !after.is_array()) return -1;
  // The smallest k that fits wins. With before [b, a] and after [c, b, a], k = 0 is skipped
  // because 3 messages cannot fit in 2, and k = 1 matches, giving 1.
  for (std::size_t k = 0; k <= after.size(); ++k) {
    const std::size_t rest = after.size() - k;
    // std::equal reads as many elements of before as remain in after, so a longer rest would run
    // past its end.
    if (rest > before.size()) continue;
    if (std::equal(after.begin() + static_cast<long>(k), after.end(), before.begin())) {
      return static_cast<long>(k);
    }
  }
  return -1;
}

}  // namespace

Json roomDelta(const Json& before, const Json& after) {
  Json delta = Json::object();
  const Json empty = Json::object();
  // A null before is read as an empty room. The reference may bind to empty, which therefore has
  // to be a named local.
  const Json& old = before.is_object() ? before : empty;
  for (const auto& [key, value] : after.items()) {
    const auto was = old.find(key);
    if (was != old.end() && *was == value) continue;
    if (key == "viewers") {
      const Json oldViewers = viewersByUid(was != old.end() ? *was : Json());
      const Json newViewers = viewersByUid(value);
      Json changed = Json::object();
      for (const auto& [uid, entry] : newViewers.items()) {
        // The contains test has to come first: operator[] on a const object may not be asked for a
        // missing key.
        if (!oldViewers.contains(uid) || oldViewers[uid] != entry) changed[uid] = entry;
      }
      for (const auto& [uid, entry] : oldViewers.items()) {
        if (!newViewers.contains(uid)) changed[uid] = nullptr;
      }
      delta["viewers"] = std::move(changed);
      continue;
    }
    if (key == "chat" && was != old.end()) {
      const long added = newMessages(*was, value);
      if (added >= 0) {
        // The newest messages stand at the front, so the first `added` elements are the ones to
        // send.
        delta["chat"] = Json(value.begin(), value.begin() + added);
        continue;
      }
    }
    if (was != old.end() && was->is_object() && value.is_object()) {
      Json changed = Json::object();
      for (const auto& [sub, v] : value.items()) {
        if (!was->contains(sub) || (*was)[sub] != v) changed[sub] = v;
      }
      for (const auto& [sub, v] : was->items()) {
        // Null marks a removed sub-key, so a sub-key whose value is null cannot be told apart from
        // a removed one.
        if (!value.contains(sub)) changed[sub] = nullptr;
      }
      delta["merge"][key] = std::move(changed);
      continue;
    }
    delta["set"][key] = value;
  }
  return delta;
}

Json applyRoomDelta(Json stored, const Json& delta, bool withChat) {
  if (!stored.is_object()) stored = Json::object();
  if (const auto set = delta.find("set"); set != delta.end() && set->is_object()) {
    for (const auto& [key, value] : set->items()) {
      // A chat that had no earlier value travels in "set", so withChat has to be respected here as
      // well as below.
      if (key != "chat" || withChat) stored[key] = value;
    }
  }
  if (const auto merge = delta.find("merge"); merge != delta.end() && merge->is_object()) {
    for (const auto& [key, changes] : merge->items()) {
      Json& target = stored[key];
      if (!target.is_object()) target = Json::object();
      for (const auto& [sub, v] : changes.items()) {
        if (v.is_null()) {
          target.erase(sub);
        } else {
          target[sub] = v;
        }
      }
    }
  }
  if (const auto viewers = delta.find("viewers"); viewers != delta.end() && viewers->is_object()) {
    Json byUid = viewersByUid(stored.value("viewers", Json::array()));
    for (const auto& [uid, entry] : viewers->items()) {
      if (entry.is_null()) {
        byUid.erase(uid);
      } else {
        byUid[uid] = entry;
      }
    }
    std::vector<Json> list;
    for (auto& [uid, entry] : byUid.items()) list.push_back(entry);
    // Indexing by uid lost the join order, so it is rebuilt from "joined". Two viewers who joined
    // in the same millisecond are ordered by uid.
    std::stable_sort(list.begin(), list.end(), [](const Json& a, const Json& b) {
      const auto ja = a.value("joined", std::int64_t{0});
      const auto jb = b.value("joined", std::int64_t{0});
      if (ja != jb) return ja < jb;
      return a.value("uid", "") < b.value("uid", "");
    });
    stored["viewers"] = Json(list);
  }
  if (const auto polls = delta.find("polls"); polls != delta.end() && polls->is_object()) {
    for (auto& v : stored["viewers"]) {
      const auto polled = polls->find(v.value("uid", ""));
      if (polled == polls->end() || !polled->is_number_integer()) continue;
      // With 40 stored, an arriving 5 leaves 40 and an arriving 50 gives 50, so deltas may come
      // late or twice.
      v["poll"] = std::max(v.value("poll", std::int64_t{0}), polled->get<std::int64_t>());
    }
  }
  if (const auto chat = delta.find("chat"); withChat && chat != delta.end() && chat->is_array()) {
    Json merged = *chat;
    for (const auto& m : stored.value("chat", Json::array())) merged.push_back(m);
    // New messages go in front, so the cut falls on the oldest: 2 new ones before 50 stored make
    // 52, and the last 2 go.
    if (merged.size() > Room::kMaxChat) merged.erase(merged.begin() + Room::kMaxChat, merged.end());
    stored["chat"] = std::move(merged);
  }
  return stored;
}

Json pollTimesDelta(const Json& stored) {
  Json polls = Json::object();
  for (const auto& v : stored.value("viewers", Json::array())) {
    if (v.is_object() && v.contains("uid")) polls[v.value("uid", "")] = v.value("poll", std::int64_t{0});
  }
  return Json{{"polls", std::move(polls)}};
}

}  // namespace qv::server
