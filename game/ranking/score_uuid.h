#pragma once
// The uuid that signs a score-service call: the time in UTC+4 as 14 digits, "-", then 32
// characters drawn from a-n, "ñ", o-z and 0-9.

#include <cstdint>
#include <string>

namespace qv::game {

inline constexpr int kScoreUuidRandomChars = 32;

// "YYYYMMDDhhmmss" of `utcMs` moved to UTC+4.
std::string scoreUuidTime(std::int64_t utcMs);

// A uuid for `utcMs`, its random part drawn by a generator seeded with `seed` alone.
std::string scoreUuid(std::int64_t utcMs, std::uint64_t seed);

}  // namespace qv::game
