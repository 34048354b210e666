/*
 * Reads the system's wall clock, which can jump backwards when it is adjusted.
 */
#include "server/core/clock.h"

#include <chrono>

namespace qv::server {

std::int64_t SystemClock::nowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace qv::server
