#pragma once

#include "server/core/log.h"
#include "server/http/response.h"

#include <string>

namespace qv::server {

// The answer to a call the server could not do for a reason of its own (no randomness, a
// database fault): the reason goes to the log, the caller gets a plain 500.
inline Response internalError(const std::string& why) {
  logLine("internal error: " + why);
  return Response::error(500, "Internal error");
}

}  // namespace qv::server
