#pragma once

#include "server/core/json_text.h"
#include "server/core/result.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace qv::server {

// What passes between an operator command and the running server over the operator socket: one
// line of JSON each way. A request is {"command": NAME, "args": {...}}; a reply is
// {"value": ...} or {"error": TEXT}.
struct OperatorRequest {
  std::string command;
  Json args = Json::object();
};

// A request holds at most one database write (256 KiB) and its location.
inline constexpr std::size_t kMaxOperatorRequestBytes = 260 * 1024;
// A reply may carry a whole database instance.
inline constexpr std::size_t kMaxOperatorReplyBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxOperatorCommandBytes = 32;

// The request line (without its newline), or why it is refused.
Result<OperatorRequest> parseOperatorRequest(std::string_view line);
// The line that carries `request`, newline included.
std::string operatorRequestLine(const OperatorRequest& request);

// The reply line for a value or a failure, newline included.
std::string operatorReplyLine(const Result<Json>& outcome);
// The value a reply line carries, or the failure it reports, or why the line is not a reply.
Result<Json> parseOperatorReply(std::string_view line);

}  // namespace qv::server
