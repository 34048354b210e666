#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/async_event.h"

namespace qv {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  long timeoutMs = 30000;  // whole transfer; 0 means none (streams)
  // When set, the body is not collected: every chunk goes here, on the HTTP thread, as it
  // arrives (server-sent event streams). The reply event then carries an empty body.
  std::function<void(std::string_view chunk)> onData;
};

// HTTP on libcurl's multi interface, on a thread of its own. request() returns at once; the
// reply arrives as an AsyncEvent (kind Http, the request's id, status, HTTP status, body, url)
// posted to the sink. No call ever waits on the network.
class HttpClient {
 public:
  HttpClient(AsyncSink sink, RequestIds& ids);
  ~HttpClient();  // stops the thread; pending transfers are dropped without replies
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  RequestId request(HttpRequest request);
  // Stops a transfer; its reply arrives with status Cancelled.
  void cancel(RequestId id);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qv
