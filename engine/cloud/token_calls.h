#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/async_event.h"
#include "engine/net/http_client.h"
#include "engine/net/net_inbox.h"

namespace qv {

class AuthClient;
class Game;

// The one-request calls of a service that sends the player's id token (database reads and
// writes, storage calls). Each call answers with one event of the service's kind, posted to
// the game (see serviceEvent). A call made while a token is on its way waits for it. An
// exclusive call (a write) goes only once every earlier call has answered, and later calls
// wait for it, so writes reach the service in the order they were made and a read sees the
// writes made before it. Game thread only; the owning service runs pumpFrame() every frame.
class TokenCalls {
 public:
  // The request to send with `idToken` ("" when there is none).
  using Build = std::function<HttpRequest(const std::string& idToken)>;
  // Finishes a Completed event before it is posted (may turn it into a Failed one).
  using Finish = std::function<void(AsyncEvent& event)>;

  TokenCalls(Game& game, AuthClient& auth, AsyncKind kind, std::string logArea);
  ~TokenCalls();
  TokenCalls(const TokenCalls&) = delete;
  TokenCalls& operator=(const TokenCalls&) = delete;

  RequestId start(std::string type, bool exclusive, Build build, Finish finish = {});
  // A call that cannot be made: its Failed event is posted at once, with a log line.
  RequestId refuse(std::string type, std::string_view url, std::string_view why);
  void pumpFrame();

 private:
  struct Call {
    RequestId id = kNoRequest;
    std::string type;
    bool exclusive = false;
    Build build;
    Finish finish;
    RequestId transfer = kNoRequest;
  };

  void sendWhatMayGo();
  void answer(Call& call, const AsyncEvent& reply);

  Game& game_;
  AuthClient& auth_;
  AsyncKind kind_;
  std::string logArea_;
  std::shared_ptr<NetInbox> inbox_ = std::make_shared<NetInbox>();
  std::vector<NetMessage> news_;
  std::deque<Call> waiting_;
  std::unordered_map<RequestId, Call> inFlight_;
  int exclusiveInFlight_ = 0;
};

}  // namespace qv
