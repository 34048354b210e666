#pragma once
// Points whose delivery failed in a way worth retrying wait in a file and join the next delivery.

#include <cstdint>
#include <optional>

namespace qv::game {

// What a delivery of `points` sends, with the points waiting from before.
inline std::int64_t pointsToDeliver(std::int64_t points, std::optional<std::int64_t> waiting) {
  return points + waiting.value_or(0);
}

// What waits after a delivery of `sent` points is kept for later (`waiting` came in since).
inline std::int64_t pointsKept(std::optional<std::int64_t> waiting, std::int64_t sent) {
  return waiting.value_or(0) + sent;
}

}  // namespace qv::game
