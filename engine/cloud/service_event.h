#pragma once

#include <string>
#include <string_view>

#include "engine/base/async_event.h"
#include "engine/net/db_wire.h"
#include "engine/net/json_reader.h"

namespace qv {

// The JSON of a service's reply: database reads are the deepest.
inline constexpr JsonLimits kServiceReplyLimits{.maxBytes = std::size_t{8} << 20,
                                                .maxDepth = kMaxDbDepth + 1};

// The event a service posts for the HTTP reply of one of its calls: kind, the call's id and
// type, the HTTP status, the address without its query (tokens travel there), the body and
// its JSON in `value`. Completed only for a 2xx reply whose body is JSON within
// kServiceReplyLimits (or empty); Failed for any other reply, a transfer that failed or was
// stopped, with the decoded error in `value`.
AsyncEvent serviceEvent(AsyncKind kind, RequestId id, std::string type, const AsyncEvent& reply);

// The Failed event of a call that could not be sent at all.
AsyncEvent unsentEvent(AsyncKind kind, RequestId id, std::string type, std::string_view url);

// The log line of a failed call: what, where (no query), and why.
std::string failureText(const AsyncEvent& event);

}  // namespace qv
