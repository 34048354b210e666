/*
 * Picks the wait from the number of failures since the last reset, doubling step by step and then
 * shortening at random.
 */
#include "engine/net/backoff.h"

#include <algorithm>

namespace qv {

Backoff::Ms Backoff::next() {
  const int failure = failures_++;
  if (failure == 0) return Ms(0);
  Ms wait = first_;
  // With first 1000 and cap 5000 the uncut waits run 0, 1000, 2000, 4000, 5000. Stopping at the
  // cap also keeps a long run of failures from overflowing.
  for (int i = 1; i < failure && wait < cap_; ++i) wait *= 2;
  wait = std::min(wait, cap_);
  std::uniform_int_distribution<std::int64_t> cut(0, wait.count() / 5);
  return wait - Ms(cut(random_));
}

}  // namespace qv
