/*
 * Checks the row's number formatting at the values where it changes.
 */
#include "game/ranking/leaderboard_figures.h"

#include <gtest/gtest.h>

namespace qv::game {
namespace {

TEST(LeaderboardFigures, PlaceScaleChangesAtTenAndAHundredThousand) {
  struct Case {
    std::int64_t place;
    double scale;
  };
  // Both limits are tried from each side: 9999 is still full size and 10000 is the first at 0.7,
  // then 99999 and 100000 do the same for 0.6.
  for (const Case c : {Case{1, 1}, Case{9999, 1}, Case{10000, 0.7}, Case{99999, 0.7}, Case{100000, 0.6},
                       Case{123456, 0.6}}) {
    EXPECT_DOUBLE_EQ(Leaderboard_placeScale(c.place), c.scale) << c.place;
  }
}

TEST(LeaderboardFigures, RatingsSplitFromAThousandKeepingLeadingZeros) {
  struct Case {
    std::int64_t rating;
    std::optional<SplitRating> split;
  };
  // 1005 would read as 15 if the low part lost its zeros; a million keeps all its thousands, 1000,
  // in the high part.
  const Case cases[] = {
      {0, std::nullopt},          {999, std::nullopt},        {1000, SplitRating{1, "000"}},
      {1005, SplitRating{1, "005"}}, {12345, SplitRating{12, "345"}}, {1000000, SplitRating{1000, "000"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Leaderboard_splitRating(c.rating), c.split) << c.rating;
}

TEST(LeaderboardFigures, PlaceChangeIsSignedAndEmptyWhenUnchanged) {
  EXPECT_EQ(Leaderboard_placeChangeText(3), "+3");
  EXPECT_EQ(Leaderboard_placeChangeText(-2), "-2");
  EXPECT_EQ(Leaderboard_placeChangeText(0), "");
}

}  // namespace
}  // namespace qv::game
