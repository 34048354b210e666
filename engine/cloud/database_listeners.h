#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/async_event.h"
#include "engine/net/backoff.h"
#include "engine/net/listened_stream.h"
#include "engine/net/net_inbox.h"

namespace qv {

class AuthClient;
class Game;

// The listened locations of one game's database client, each on an event stream of its own
// (GET with "Accept: text/event-stream"). Every change delivers the whole value, as kind
// Database, type "value", with the listener's id. A stream the network or the server drops is
// opened again with growing waits, and its first event delivers the whole value again; one
// whose token ran out ("auth_revoked") is opened again with a fresh token. A listening the
// database stops or refuses ("cancel", 401 ...) ends with one Failed event, type "cancel".
// Game thread only.
class DatabaseListeners {
 public:
  // A stream that carries nothing, not even keep-alives (every 30 s), this long is dead.
  static constexpr std::chrono::seconds kSilenceLimit{90};
  // A stream that stayed open this long worked: its next reopening goes at once again.
  static constexpr std::chrono::seconds kHealthyFor{30};

  DatabaseListeners(Game& game, AuthClient& auth);
  ~DatabaseListeners();
  DatabaseListeners(const DatabaseListeners&) = delete;
  DatabaseListeners& operator=(const DatabaseListeners&) = delete;

  // `location`: the location's REST address without query ("<instance>/<path>.json").
  RequestId listen(std::string location);
  void stop(RequestId listener);
  void pumpFrame();

 private:
  using SteadyClock = std::chrono::steady_clock;

  struct Listener {
    Listener(RequestId listenerId, std::string address);

    RequestId id;
    std::string location;
    ListenedStream stream;
    Backoff backoff;
    bool connected = false;
    bool over = false;  // failed for good; removed at the end of the frame's work
    SteadyClock::time_point nextAttempt;
    SteadyClock::time_point connectedAt;
    SteadyClock::time_point lastNews;
    std::int64_t tag = 0;
    RequestId transfer = kNoRequest;
    std::string token;
  };

  void connect(Listener& listener);
  void disconnect(Listener& listener);
  void reconnectLater(Listener& listener);
  void take(Listener& listener, const NetMessage& message);
  void takeChunk(Listener& listener, const std::string& chunk);
  void takeEnd(Listener& listener, const AsyncEvent& reply);
  void deliver(const Listener& listener, nlohmann::json value);
  void fail(Listener& listener, int httpStatus, const std::string& why);
  void tend(Listener& listener, SteadyClock::time_point now);

  Game& game_;
  AuthClient& auth_;
  std::shared_ptr<NetInbox> inbox_ = std::make_shared<NetInbox>();
  std::vector<NetMessage> news_;
  std::vector<StreamOutcome> outcomes_;
  std::unordered_map<RequestId, std::unique_ptr<Listener>> listeners_;
  std::unordered_map<std::int64_t, RequestId> byTag_;
  std::int64_t nextTag_ = 0;
  std::vector<RequestId> ended_;
};

}  // namespace qv
