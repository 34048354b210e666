#pragma once

#include <string>
#include <string_view>

#include <curl/curl.h>

#include "engine/base/async_event.h"
#include "engine/net/http_client.h"

namespace qv {

// One request on its libcurl easy handle, and the body it collects. Lives on the HTTP
// thread only; the owner removes the handle from its multi handle before destroying it.
class HttpTransfer {
 public:
  HttpTransfer(RequestId id, HttpRequest request);
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  // Sets up the handle; false (with a log line) when the request cannot be sent.
  bool prepare();
  CURL* handle() const { return easy_; }
  RequestId id() const { return id_; }

  // The reply once libcurl reports the transfer done with `result`.
  AsyncEvent finish(CURLcode result);
  // The reply for a transfer that gets no answer (refused before sending, or stopped).
  AsyncEvent unanswered(AsyncStatus status) const;

 private:
  static std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* self);
  std::size_t write(std::string_view chunk);
  bool setOptions();
  bool setHeaders();
  bool appendHeader(const std::string& line);
  bool setMethodAndBody();
  long effectiveTimeoutMs() const;

  RequestId id_;
  HttpRequest request_;
  CURL* easy_ = nullptr;
  curl_slist* headers_ = nullptr;
  std::string body_;
  bool bodyTooLarge_ = false;
  char errorText_[CURL_ERROR_SIZE] = {};
};

}  // namespace qv
