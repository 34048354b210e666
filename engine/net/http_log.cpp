#include "engine/net/http_log.h"

#include <cstdio>
#include <string>

#include "engine/net/http_request_check.h"

namespace qv {

void logHttp(std::string_view message, std::string_view url) {
  const std::string shown = urlForLog(url);
  // One call per line, so lines from several threads do not interleave.
  std::fprintf(stderr, "http: %.*s: %s\n", static_cast<int>(message.size()), message.data(),
               shown.c_str());
}

}  // namespace qv
