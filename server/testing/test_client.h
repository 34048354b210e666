#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qv::server::testing {

using Json = nlohmann::json;

struct HttpResult {
  long status = 0;  // 0: no reply
  std::string body;
  std::string contentType;
  // The body as JSON; discarded when it is not JSON.
  Json json() const;
};

// Blocking HTTP over libcurl for tests.
HttpResult httpRequest(const std::string& method, const std::string& url,
                       const std::string& body = "",
                       const std::vector<std::string>& headers = {});

struct SseEvent {
  std::string name;
  Json data;
};

// An event stream read on a thread of its own; events queue until taken.
class EventStream {
 public:
  explicit EventStream(const std::string& url);
  ~EventStream();
  EventStream(const EventStream&) = delete;
  EventStream& operator=(const EventStream&) = delete;

  // The next event, waiting at most `timeout`; nullopt on time-out or end of stream.
  std::optional<SseEvent> next(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // True when the server ended the response.
  bool ended(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  long status() const;
  std::string contentType() const;
  void close();

 private:
  static std::size_t onData(char* data, std::size_t size, std::size_t n, void* self);
  static std::size_t onHeader(char* data, std::size_t size, std::size_t n, void* self);
  void parse();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::string buffer_;
  std::deque<SseEvent> events_;
  bool ended_ = false;
  long status_ = 0;
  std::string contentType_;
  int socket_ = -1;
  bool closing_ = false;
  std::thread thread_;
};

}  // namespace qv::server::testing
