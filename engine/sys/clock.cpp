/*
 * Gives the fixed time when one is set, otherwise the system clock's.
 */
#include "engine/sys/clock.h"

#include <chrono>

namespace qv {

std::int64_t Clock::nowMs() const {
  if (fixed_) return *fixed_;
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace qv
