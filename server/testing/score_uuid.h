#pragma once

#include <cstdint>
#include <string>

namespace qv::server::testing {

// A uuid as the client makes it for a score call at `utcMs`: UTC+4 time digits, "-", then 32
// characters of a-z, ñ, 0-9 that differ for each `serial`.
std::string scoreUuidAt(std::int64_t utcMs, int serial);

}  // namespace qv::server::testing
