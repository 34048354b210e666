#pragma once

#include <string>
#include <string_view>

#include "engine/base/async_event.h"

namespace qv {

// The event a service posts for the HTTP reply of one of its calls: kind, the call's id and
// type, the HTTP status, the address without its query (tokens travel there), the body and
// its JSON in `value`. Completed only for a 2xx reply whose body is JSON (or empty); Failed for
// any other reply, a transfer that failed or was stopped, with the decoded error in `value`.
AsyncEvent serviceEvent(AsyncKind kind, RequestId id, std::string type, const AsyncEvent& reply);

// The Failed event of a call that could not be sent at all.
AsyncEvent unsentEvent(AsyncKind kind, RequestId id, std::string type, std::string_view url);

// The log line of a failed call: what, where (no query), and why.
std::string failureText(const AsyncEvent& event);

}  // namespace qv
