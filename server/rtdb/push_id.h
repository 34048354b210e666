#pragma once

#include "server/core/result.h"

#include <array>
#include <cstdint>
#include <string>

namespace qv::server {

// Child names for POST: 20 characters, 8 from the time in milliseconds and 12 random, in an
// alphabet whose byte order is its sort order, so names sort by creation. Names made in the same
// millisecond stay ordered by incrementing the random part.
class PushIdGenerator {
 public:
  // Fails only when no random bytes can be had.
  Result<std::string> next(std::int64_t nowMs);

 private:
  std::int64_t lastMs_ = -1;
  std::array<int, 12> lastRandom_{};
};

}  // namespace qv::server
