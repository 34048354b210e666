#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/net/http_client.h"

namespace qv {

// What makes a request unfit to send, or nothing when it may go: a method that is not one
// token, a header name or value that would split the request (line breaks, NUL), an
// address that is not http or https.
std::optional<std::string> httpRequestProblem(const HttpRequest& request);

// The address as it may appear in a log line: no user name or password, no query, no
// fragment (tokens travel there).
std::string urlForLog(std::string_view url);

// Whether the address names this machine (localhost, 127.x.x.x, [::1]).
bool isLoopbackUrl(std::string_view url);

}  // namespace qv
