/*
 * Builds a score uuid from a time and a serial number, without randomness, so the same arguments
 * give the same text.
 */
#include "server/testing/score_uuid.h"

#include "server/core/time_text.h"

#include <cstdio>

namespace qv::server::testing {

std::string scoreUuidAt(std::int64_t utcMs, int serial) {
  constexpr std::int64_t kDayMs = 86'400'000;
  // Shifting by four hours first lets the date roll over too: 2026-01-01T00:00:00Z gives
  // 20260101040000.
  const std::int64_t wall = utcMs + 4 * 3600 * 1000;
  const CivilDate d = civilFromDays(wall / kDayMs);
  const std::int64_t inDay = wall % kDayMs;
  char time[32];
  std::snprintf(time, sizeof time, "%04lld%02u%02u%02lld%02lld%02lld",
                static_cast<long long>(d.year), d.month, d.day,
                static_cast<long long>(inDay / 3600000), static_cast<long long>(inDay / 60000 % 60),
                static_cast<long long>(inDay / 1000 % 60));
  // Serial 7 gives "ñ7" and 30 times "q".
  std::string tail = "ñ" + std::to_string(serial);
  while (tail.size() < 33) tail += "q";  // "ñ" is two bytes: 32 characters in all
  return std::string(time) + "-" + tail;
}

}  // namespace qv::server::testing
