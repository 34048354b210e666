/*
 * Gives each caller a bucket that refills with time and pays one token per allowed request.
 */
#include "server/http/rate_limiter.h"

#include <algorithm>

namespace qv::server {

bool RateLimiter::allow(const std::string& caller, double nowSeconds) {
  // A caller not seen before starts with a full bucket.
  auto [it, added] = buckets_.try_emplace(caller, Bucket{burst_, nowSeconds});
  Bucket& b = it->second;
  b.tokens = std::min(burst_, b.tokens + (nowSeconds - b.updated) * perSecond_);
  b.updated = nowSeconds;
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

void RateLimiter::prune(double nowSeconds) {
  // Seconds to fill an empty bucket. Dropping a full one loses nothing, as a new one starts full.
  const double refill = burst_ / perSecond_;
  std::erase_if(buckets_, [&](const auto& entry) {
    return nowSeconds - entry.second.updated > refill + 60;
  });
}

}  // namespace qv::server
