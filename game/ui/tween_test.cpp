/*
 * Checks the tween curves call by call, on clocks that start at 0. Since each call advances its
 * clock by the step, the expected values follow from the call number times the step. The tests
 * look at both the returned value and the stored clock, because the two differ on the call where a
 * clock wraps.
 */
#include "game/ui/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qv::game {
namespace {

TEST(Tween, PulseRestsTwentyCallsThenHopsTwiceInFortyTwo) {
  TweenClocks clocks;
  std::vector<double> values;
  // Call 20 reaches 6.0, still below one turn; call 21 reaches 6.3 and starts the hops. Call 42
  // reaches 12.6, past two turns, and wraps.
  for (int call = 1; call <= 42; ++call)
    values.push_back(Tweetline_nullnulljumpjump(clocks, 0.3, "", 0.5, 0.6));
  for (int call = 1; call <= 20; ++call) EXPECT_DOUBLE_EQ(values[call - 1], 0.5) << call;
  for (int call = 21; call <= 41; ++call) EXPECT_GT(values[call - 1], 0.5) << call;
  // The two hops peak next to 7.854 and 10.996, at calls 26 and 37.
  auto peak = [&](int from, int to) {
    int best = from;
    for (int c = from; c <= to; ++c)
      if (values[c - 1] > values[best - 1]) best = c;
    return best;
  };
  EXPECT_EQ(peak(21, 31), 26);
  EXPECT_EQ(peak(32, 41), 37);
  EXPECT_DOUBLE_EQ(values[41], 0.5);
  EXPECT_NEAR(Tweetline_get(clocks), 12.6 - kTweenTwoTurns, 1e-9);
  // The next cycle starts with the rest phase again.
  EXPECT_DOUBLE_EQ(Tweetline_nullnulljumpjump(clocks, 0.3, "", 0.5, 0.6), 0.5);
}

TEST(Tween, RampReturnsTheClockAndRestartsPastItsBounds) {
  TweenClocks clocks;
  // The fourth call returns 1.2, beyond max, and resets the clock to 0, so the fifth gives 0.3
  // again.
  const double expected[] = {0.3, 0.6, 0.9, 1.2, 0.3, 0.6};
  for (double want : expected) EXPECT_NEAR(Tweetline_lineal(clocks, 0.3), want, 1e-9);
  TweenClocks down;
  Tweetline_set(down, 0.1);
  EXPECT_NEAR(Tweetline_lineal(down, -0.3), -0.2, 1e-9);
  // Falling to -0.2, below min, put the clock at max.
  EXPECT_DOUBLE_EQ(Tweetline_get(down), 1);
}

TEST(Tween, EaseMovesATenthOfTheWayEachCall) {
  TweenClocks clocks;
  // Each call covers a tenth of the remaining distance: 0.09 + (0.9 - 0.09) * 0.1 = 0.171.
  const double expected[] = {0.09, 0.171, 0.2439, 0.30951};
  for (double want : expected) EXPECT_NEAR(Tweetline_dif(clocks, 0.9, 0.1), want, 1e-12);
}

TEST(Tween, WaveSwingsAndWrapsByOneTurn) {
  struct Case {
    int calls;
    double expected;
  };
  // step 1, min 0, max 1: sin(t) after t = calls (before any wrap).
  for (Case c : {Case{1, std::sin(1.0)}, Case{3, std::sin(3.0)}, Case{5, std::sin(5.0)}}) {
    TweenClocks clocks;
    double v = 0;
    for (int i = 0; i < c.calls; ++i) v = Tweetline_sin(clocks, 1);
    EXPECT_NEAR(v, c.expected, 1e-12) << c.calls;
  }
  TweenClocks clocks;
  // The seventh call is the first past 6.2831, leaving 0.7169.
  for (int i = 0; i < 7; ++i) Tweetline_sin(clocks, 1);
  EXPECT_NEAR(Tweetline_get(clocks), 7 - kTweenTurn, 1e-12);
  TweenClocks scaled;
  EXPECT_NEAR(Tweetline_sin(scaled, 1, "", 2, 4), 2 + 2 * std::sin(1.0), 1e-12);
}

TEST(Tween, ClocksWithDifferentSuffixesAdvanceIndependently) {
  TweenClocks clocks;
  Tweetline_main(clocks, 0.5, "a");
  Tweetline_main(clocks, 0.5, "a");
  Tweetline_main(clocks, 2, "b");
  EXPECT_DOUBLE_EQ(Tweetline_get(clocks, "a"), 1);
  EXPECT_DOUBLE_EQ(Tweetline_get(clocks, "b"), 2);
  EXPECT_DOUBLE_EQ(Tweetline_get(clocks), 0);
  TweenClocks other;
  EXPECT_DOUBLE_EQ(Tweetline_get(other, "a"), 0);
}

}  // namespace
}  // namespace qv::game
