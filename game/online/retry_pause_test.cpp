/*
 * Checks the pause sequence and its reset.
 */
#include "game/online/retry_pause.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv::game {
namespace {

TEST(RetryPause, GrowsFromOneSecondToTenAndStartsOverAfterAnAnswer) {
  RetryPause pause;
  std::vector<int> frames;
  // Seven calls run past the cap: 240 would double to 480, so 300 follows and stays.
  for (int i = 0; i < 7; ++i) frames.push_back(pause.nextFrames());
  EXPECT_EQ(frames, (std::vector<int>{30, 60, 120, 240, 300, 300, 300}));
  pause.reset();
  EXPECT_EQ(pause.nextFrames(), 30);
}

}  // namespace
}  // namespace qv::game
