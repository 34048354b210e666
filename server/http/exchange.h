#pragma once

#include "server/http/response.h"

#include <functional>
#include <memory>
#include <string>

namespace qv::server {

// The open end of an event stream. Safe to call from any thread; chunks go out in order.
class StreamSink {
 public:
  virtual ~StreamSink() = default;
  virtual void send(std::shared_ptr<const std::string> chunk) = 0;
  // Sends what is queued, then ends the response and the connection.
  virtual void finish() = 0;
  // `handler` runs once when the connection ends for any reason, on an unspecified thread.
  virtual void onClosed(std::function<void()> handler) = 0;
};

// The answer side of one request: exactly one reply or one stream.
class Exchange {
 public:
  virtual ~Exchange() = default;
  virtual void reply(Response response) = 0;
  virtual std::shared_ptr<StreamSink> openEventStream() = 0;
};

}  // namespace qv::server
