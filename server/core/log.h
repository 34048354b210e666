#pragma once

#include <string_view>

namespace qv::server {

// One line on stderr with a UTC time stamp. Callers never pass tokens or secrets.
void logLine(std::string_view text);

// One line for a failed request: method, path without its query (queries carry tokens), status
// and the reason.
void logRequestError(std::string_view method, std::string_view target, unsigned status,
                     std::string_view reason);

}  // namespace qv::server
