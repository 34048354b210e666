/*
 * Feeds the pacer made-up frame end times and checks the due times it returns, without sleeping or
 * reading a real clock.
 */
#include "engine/core/frame_pacer.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

// Rounded to clock ticks just as the pacer rounds its own period, so the due times can be compared
// exactly.
constexpr auto kPeriod = std::chrono::duration_cast<Clock::duration>(
    std::chrono::duration<double>(1.0 / 30));

class FramePacerTest : public ::testing::Test {
 protected:
  Clock::time_point start = Clock::time_point() + std::chrono::hours(1);
  FramePacer pacer{start, 30};
};

TEST_F(FramePacerTest, QuickFramesAreDueOnePeriodApart) {
  for (int frame = 1; frame <= 90; ++frame) {
    const auto due = pacer.afterFrame(start + kPeriod * (frame - 1) + milliseconds(2));
    EXPECT_EQ(due, start + kPeriod * frame) << "frame " << frame;
  }
}

TEST_F(FramePacerTest, ASlowFrameIsMadeUpByTheNextOnes) {
  // A frame that took three periods: the next two are due at once, then the pace holds.
  EXPECT_EQ(pacer.afterFrame(start + kPeriod * 3), start + kPeriod);
  EXPECT_EQ(pacer.afterFrame(start + kPeriod * 3), start + kPeriod * 2);
  EXPECT_EQ(pacer.afterFrame(start + kPeriod * 3), start + kPeriod * 3);
  // The lost time is made up: the due time lies ahead of now again.
  EXPECT_EQ(pacer.afterFrame(start + kPeriod * 3), start + kPeriod * 4);
}

TEST_F(FramePacerTest, ALongStallRestartsThePaceInsteadOfRacing) {
  const auto resumed = start + std::chrono::seconds(10);
  // One period after the start is far more than five periods behind 10 seconds, so now itself is
  // due.
  EXPECT_EQ(pacer.afterFrame(resumed), resumed);
  EXPECT_EQ(pacer.afterFrame(resumed + milliseconds(1)), resumed + kPeriod);
}

}  // namespace
}  // namespace qv
