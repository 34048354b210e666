#pragma once

#include "server/core/result.h"
#include "server/rtdb/data_tree.h"

#include <cstdint>

namespace qv::server {

// The stored form of `value` (wire form) written at `at` of `tree`, or why it is refused: the
// location's length, the server-value placeholders (resolved against what `at` holds now) and
// the checks of a wire value. Every writer of the database goes through here, clients and
// operator alike.
Result<Json> prepareWrite(const DataTree& tree, Json value, const DbPath& at, std::int64_t nowMs);

}  // namespace qv::server
