/*
 * Keeps streams in a map by id, with a multimap per instance from location text to ids and a count
 * per user beside it. add and remove must update all three together. The collecting methods return
 * only ids, which callers resolve through find; that gives null for a stream removed meanwhile.
 */
#include "server/rtdb/listener_table.h"

namespace qv::server {

std::uint64_t ListenerTable::add(Listener listener) {
  listener.id = nextId_++;
  const auto id = listener.id;
  // The index entry and the count read the listener, so both come before it is moved into the map.
  byPath_[static_cast<std::size_t>(listener.instance)].emplace(listener.path.indexKey(), id);
  ++perUser_[listener.uid];
  listeners_.emplace(id, std::move(listener));
  return id;
}

void ListenerTable::remove(std::uint64_t id) {
  const auto it = listeners_.find(id);
  if (it == listeners_.end()) return;
  auto& index = byPath_[static_cast<std::size_t>(it->second.instance)];
  auto [from, to] = index.equal_range(it->second.path.indexKey());
  // Several streams may share a location, so only the entry with this id is erased.
  for (auto e = from; e != to; ++e) {
    if (e->second == id) {
      index.erase(e);
      break;
    }
  }
  auto user = perUser_.find(it->second.uid);
  if (user != perUser_.end() && --user->second == 0) perUser_.erase(user);
  listeners_.erase(it);
}

const Listener* ListenerTable::find(std::uint64_t id) const {
  const auto it = listeners_.find(id);
  return it == listeners_.end() ? nullptr : &it->second;
}

std::size_t ListenerTable::countFor(const std::string& uid) const {
  const auto it = perUser_.find(uid);
  return it == perUser_.end() ? 0 : it->second;
}

void ListenerTable::collectRange(const Index& index, const std::string& from,
                                 const std::string& to, std::vector<std::uint64_t>& out) {
  for (auto it = index.lower_bound(from); it != index.end() && it->first < to; ++it) {
    out.push_back(it->second);
  }
}

void ListenerTable::collectRelated(Instance instance, const DbPath& path,
                                   std::vector<std::uint64_t>& out) const {
  const Index& index = byPath_[static_cast<std::size_t>(instance)];
  std::string key;
  auto [from, to] = index.equal_range(key);
  for (auto it = from; it != to; ++it) out.push_back(it->second);
  // Walks "/R1", "/R1/players" and so on, picking up streams on the ancestors and on the path
  // itself.
  for (const auto& k : path.keys()) {
    key.append("/").append(k);
    auto [f, t] = index.equal_range(key);
    for (auto it = f; it != t; ++it) out.push_back(it->second);
  }
  // '0' is the byte after '/', so the range from "/R1/" up to "/R10" holds what lies below R1,
  // while "/R1" itself and "/R10" stay out.
  collectRange(index, key + "/", key + "0", out);
}

void ListenerTable::collectWithin(Instance instance, const DbPath& path,
                                  std::vector<std::uint64_t>& out) const {
  const Index& index = byPath_[static_cast<std::size_t>(instance)];
  const std::string key = path.indexKey();
  auto [from, to] = index.equal_range(key);
  for (auto it = from; it != to; ++it) out.push_back(it->second);
  collectRange(index, key + "/", key + "0", out);
}

std::vector<std::uint64_t> ListenerTable::all() const {
  std::vector<std::uint64_t> out;
  out.reserve(listeners_.size());
  for (const auto& [id, l] : listeners_) out.push_back(id);
  return out;
}

}  // namespace qv::server
