/*
 * Checks that a fixed clock moves only through advance() and that useSystemTime() drops the fixed
 * value.
 */
#include "engine/sys/clock.h"

#include <chrono>

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(Clock, FixedTimeMovesOnlyWhenAdvanced) {
  Clock clock;
  clock.set(1'700'000'000'000);
  clock.advance(250);
  EXPECT_EQ(clock.nowMs(), 1'700'000'000'250);
  EXPECT_EQ(clock.nowMs(), 1'700'000'000'250);

  clock.useSystemTime();
  clock.advance(1'000'000'000);  // ignored on system time
  using namespace std::chrono;
  const auto system =
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // The two readings are taken at different moments, so a minute's difference is allowed.
  EXPECT_LE(std::abs(clock.nowMs() - system), 60'000);
}

}  // namespace
}  // namespace qv
