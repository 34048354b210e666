#pragma once

#include "server/core/json_text.h"
#include "server/core/result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qv::server {

// Replaces every {".sv": "timestamp"} in `value` by `nowMs` and every
// {".sv": {"increment": n}} by the number found at the same place in `current` plus n (n alone
// when that is not a number). `current` is the stored value the write replaces (may be null).
// Fails with the reason when a placeholder is malformed.
Status resolveServerValues(Json& value, const Json& current, std::int64_t nowMs);

}  // namespace qv::server
