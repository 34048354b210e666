#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace qv {

using RequestId = std::int64_t;
inline constexpr RequestId kNoRequest = -1;

enum class AsyncKind { Http, Dialog, Database, Auth, Storage, Image, Picker, Custom };

// Whether the operation completed: an HTTP reply that arrived counts as Completed whatever
// its HTTP status; a refused connection, a timeout or a cancelled call does not.
enum class AsyncStatus { Completed, Failed, Cancelled };

// A reply delivered to every entity in a frame later than its request. Each entity picks
// its own by `id` (and, where it matters, by `url`).
struct AsyncEvent {
  AsyncKind kind = AsyncKind::Custom;
  RequestId id = kNoRequest;
  AsyncStatus status = AsyncStatus::Completed;
  int httpStatus = 0;
  std::string url;
  std::string body;      // raw text: an HTTP body, a dialog answer
  std::string type;      // a sub-kind named by the service ("value", "exists", "token" ...)
  nlohmann::json value;  // the decoded value where the service has one
};

// Where services post their replies; callable from any thread.
using AsyncSink = std::function<void(AsyncEvent)>;

// Hands out request ids unique within one game, whichever service asks, so that an entity
// matching on id never picks another service's reply.
class RequestIds {
 public:
  RequestId next() { return next_.fetch_add(1, std::memory_order_relaxed); }

 private:
  std::atomic<RequestId> next_{1};
};

}  // namespace qv
