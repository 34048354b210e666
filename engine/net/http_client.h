#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/async_event.h"

namespace qv {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // Whole transfer. kDefaultTimeout means 30 s for a collected body and none for a stream
  // (onData set); 0 means none.
  static constexpr long kDefaultTimeout = -1;
  long timeoutMs = kDefaultTimeout;
  long connectTimeoutMs = 10000;
  bool followRedirects = false;
  // A collected body longer than this fails the request (streams are not limited).
  std::size_t maxBodyBytes = std::size_t{16} << 20;
  // When set, the body is not collected: every chunk goes here, on the HTTP thread, as it
  // arrives (server-sent event streams). The reply event then carries an empty body.
  std::function<void(std::string_view chunk)> onData;
  // When set, the reply goes here, on the HTTP thread, instead of to the sink: services that
  // turn replies into events of their own take them so. The cancel() promise holds for it too.
  std::function<void(AsyncEvent reply)> onReply;
};

// HTTP on libcurl's multi interface, on a thread of its own. request() returns at once; the
// reply arrives as an AsyncEvent (kind Http, the request's id, status, HTTP status, body, url)
// posted to the sink. No call ever waits on the network. Only http and https addresses are
// fetched, TLS peers are verified. The sink, onData and onReply are called on the HTTP
// thread, never from inside request() or cancel(); none may destroy the client.
class HttpClient {
 public:
  HttpClient(AsyncSink sink, RequestIds& ids);
  ~HttpClient();  // stops the thread; pending transfers are dropped without replies
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  RequestId request(HttpRequest request);
  // Stops a transfer; its reply arrives with status Cancelled. Once cancel() returns, the
  // request's onData is not called again and no other reply for it is posted. An id that has
  // already been answered (or is not this client's) is ignored.
  void cancel(RequestId id);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qv
