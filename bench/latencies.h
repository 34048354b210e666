#pragma once
// Timing helpers shared by the benchmark programs.

#include <cstdint>
#include <vector>

namespace qv::bench {

// Steady-clock nanoseconds, for latencies.
std::int64_t nowNs();

// The value below which a share `p` (0 to 1) of `values` lies; 0 for none. Reorders `values`.
double percentile(std::vector<double>& values, double p);

// Lets this process keep as many sockets as its hard limit allows.
void raiseDescriptorLimit();

}  // namespace qv::bench
