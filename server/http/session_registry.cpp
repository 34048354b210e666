/*
 * Tracks each connection from the slot it takes to the slot it gives back. A caller opens first to
 * get an id, adds the session under that id, and forgets the id at the end. One mutex guards the
 * caps, the map and the closed flag.
 */
#include "server/http/session_registry.h"

#include "server/http/http_session.h"

#include <vector>

namespace qv::server {

std::variant<std::uint64_t, ConnectionCaps::Admission> SessionRegistry::open(
    const std::string& key) {
  std::lock_guard lock(mutex_);
  const auto admission = caps_.admit(key);
  if (admission != ConnectionCaps::Admission::Admitted) return admission;
  const std::uint64_t id = nextId_++;
  sessions_.emplace(id, Entry{key, {}});
  return id;
}

void SessionRegistry::add(std::uint64_t id, const std::shared_ptr<HttpSession>& session) {
  {
    std::lock_guard lock(mutex_);
    const auto it = sessions_.find(id);
    if (!closed_ && it != sessions_.end()) {
      it->second.session = session;
      return;
    }
  }
  // Called outside the lock, so a close that leads to forget does not wait on a mutex this thread
  // holds.
  session->close();
}

void SessionRegistry::forget(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  const auto it = sessions_.find(id);
  if (it == sessions_.end()) return;
  caps_.release(it->second.key);
  sessions_.erase(it);
}

void SessionRegistry::closeAll() {
  std::vector<std::shared_ptr<HttpSession>> open;
  {
    std::lock_guard lock(mutex_);
    // Set under the same lock as the sweep, so a session being added is either found below or
    // closed by add.
    closed_ = true;
    for (auto& [id, entry] : sessions_) {
      if (auto s = entry.session.lock()) open.push_back(std::move(s));
    }
  }
  for (auto& s : open) s->close();
}

std::size_t SessionRegistry::openConnections() {
  std::lock_guard lock(mutex_);
  return caps_.open();
}

}  // namespace qv::server
