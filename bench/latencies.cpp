/*
 * Reads a monotonic clock, picks percentiles and raises the open-file limit.
 */
#include "bench/latencies.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>

namespace qv::bench {

std::int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double percentile(std::vector<double>& values, double p) {
  if (values.empty()) return 0;
  // The index is rounded down: ten values at p = 0.99 give 8.91, so index 8, the ninth smallest.
  const auto k = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(k), values.end());
  return values[k];
}

void raiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    // A process may raise its soft limit to the hard one without privileges.
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace qv::bench
