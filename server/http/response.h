#pragma once

#include "server/core/json_text.h"

#include <string>
#include <utility>
#include <vector>

namespace qv::server {

struct Response {
  unsigned status = 200;
  std::string contentType = "application/json; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string logReason;  // set on failures: written to the request log line

  static Response json(unsigned status, const Json& value) {
    Response r;
    r.status = status;
    r.body = toText(value);
    return r;
  }
  static Response text(unsigned status, std::string body) {
    Response r;
    r.status = status;
    r.contentType = "text/plain; charset=utf-8";
    r.body = std::move(body);
    return r;
  }
  // {"error": message}, the form of the database and room service errors.
  static Response error(unsigned status, const std::string& message) {
    Response r = json(status, Json{{"error", message}});
    r.logReason = message;
    return r;
  }
  static Response noContent() {
    Response r;
    r.status = 204;
    r.contentType.clear();
    return r;
  }
};

}  // namespace qv::server
