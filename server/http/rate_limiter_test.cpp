/*
 * Checks burst, refill and separate callers with times passed in by hand, so nothing sleeps.
 */
#include "server/http/rate_limiter.h"

#include <gtest/gtest.h>

namespace qv::server {
namespace {

TEST(RateLimiter, BurstThenSteadyRatePerCaller) {
  RateLimiter limiter(2, 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.allow("a", 10.0));
  EXPECT_FALSE(limiter.allow("a", 10.0));
  EXPECT_TRUE(limiter.allow("b", 10.0)) << "callers are counted apart";
  // Half a second at 2 per second earns exactly one token, which this call spends.
  EXPECT_TRUE(limiter.allow("a", 10.5));
  EXPECT_FALSE(limiter.allow("a", 10.5));
  EXPECT_TRUE(limiter.allow("a", 100.0));
}

}  // namespace
}  // namespace qv::server
