#pragma once

#include "server/http/connection_caps.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <variant>

namespace qv::server {

class HttpSession;

// The open connections: their slots under the connection caps, and the sessions, so a stop can
// close them all. Sessions end on their own strands, hence the lock.
class SessionRegistry {
 public:
  explicit SessionRegistry(ConnectionCaps caps) : caps_(std::move(caps)) {}

  // A session id holding a slot for one more connection from `key`, or why there is none.
  std::variant<std::uint64_t, ConnectionCaps::Admission> open(const std::string& key);
  // Keeps the session for closeAll; closes it at once when the registry is closed already.
  void add(std::uint64_t id, const std::shared_ptr<HttpSession>& session);
  // Ends the session's entry and gives its slot back; once per id, later calls do nothing.
  void forget(std::uint64_t id);
  // Closes every connection; later additions are closed at once.
  void closeAll();

  std::size_t openConnections();

 private:
  struct Entry {
    std::string key;
    std::weak_ptr<HttpSession> session;
  };

  std::mutex mutex_;
  ConnectionCaps caps_;
  std::unordered_map<std::uint64_t, Entry> sessions_;
  std::uint64_t nextId_ = 1;
  bool closed_ = false;
};

}  // namespace qv::server
