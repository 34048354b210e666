// The resting spot of a centre sign: the nearest to the preferred point that covers nothing, and
// where nothing is free, the one covering least.

#include <gtest/gtest.h>

#include <vector>

#include "game/match/sign_spot.h"

namespace qv::game {
namespace {

struct SpotCase {
  const char* name;
  std::vector<Rect> taken;
  double x, y;
};

class FreeSpots : public ::testing::TestWithParam<SpotCase> {};

// A 100 x 40 sign in a 720 x 800 area, rather at (360, 400).
TEST_P(FreeSpots, AreTheNearestThatCoverNothing) {
  const SignArea area{0, 0, 720, 800, 360, 400};
  const SignExtent sign{50, 20, 20};
  const SignSpot spot = Sign_freeSpot(area, sign, GetParam().taken);
  EXPECT_DOUBLE_EQ(spot.x, GetParam().x);
  EXPECT_DOUBLE_EQ(spot.y, GetParam().y);
  const Rect box = Sign_box(spot.x, spot.y, sign);
  EXPECT_GE(box.y, area.top);
  EXPECT_LE(box.y + box.h, area.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, FreeSpots,
    ::testing::Values(SpotCase{"NothingInTheWay", {}, 360, 400},
                      // A chain across the middle: the sign rests just above it.
                      SpotCase{"AboveAChain", {{0, 380, 720, 60}}, 360, 360},
                      // Another sign already rests above the chain: this one goes below it.
                      SpotCase{"BelowWhenAboveIsTaken", {{0, 380, 720, 60}, {300, 330, 120, 50}}, 360, 464},
                      // The centre column is full from top to bottom: it moves to the side.
                      SpotCase{"AsideOfAFullColumn", {{300, 0, 120, 800}}, 232, 400},
                      // Every spot is covered by the first box; the nearest clear of the second covers least.
                      SpotCase{"LeastCoveredWhenNothingIsFree", {{0, 0, 720, 800}, {0, 0, 720, 395}}, 360, 416}),
    [](const ::testing::TestParamInfo<SpotCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace qv::game
