/*
 * Checks the stage ladder with tables of values: which stages are open for a given progress, which
 * one is next, and which CPU seats a stage deals. Each table row runs as its own parameterized
 * case, and stages outside the ladder get a plain test.
 */
#include "game/vscpu/stage_ladder.h"

#include <gtest/gtest.h>

namespace qv::game {
namespace {

struct LadderCase {
  int highestWon;
  int lastOpen;                // stages 1..lastOpen are open, the rest locked
  std::optional<int> current;  // the stage to win next
};

class Ladder : public ::testing::TestWithParam<LadderCase> {};

TEST_P(Ladder, OpensEachStageOnceTheOneBeforeIsWon) {
  const LadderCase c = GetParam();
  // Goes through the whole ladder, so a gap or an extra open stage fails anywhere, not only next
  // to lastOpen.
  for (int stage = 1; stage <= kStageCount; ++stage)
    EXPECT_EQ(Stage_unlocked(stage, c.highestWon), stage <= c.lastOpen) << "stage " << stage;
  EXPECT_EQ(Stage_current(c.highestWon), c.current);
}

INSTANTIATE_TEST_SUITE_P(Progress, Ladder,
                         ::testing::Values(LadderCase{0, 1, 1}, LadderCase{4, 5, 5}, LadderCase{23, 24, 24},
                                           LadderCase{24, 24, std::nullopt}));

TEST(Ladder, StagesOutsideTheLadderAreNeverOpen) {
  // With 24 stages won, the stage before 25 counts as won, so only the range check keeps 25
  // locked.
  for (int stage : {0, -1, 25}) EXPECT_FALSE(Stage_unlocked(stage, kStageCount)) << stage;
}

struct SeatsCase {
  int stage;
  std::array<bool, 3> cpus;
};

class StageSeats : public ::testing::TestWithParam<SeatsCase> {};

TEST_P(StageSeats, OneTwoOrThreeCpuSeats) { EXPECT_EQ(Stage_cpuSeats(GetParam().stage), GetParam().cpus); }

// Stages 4 and 5, and 8 and 9, lie on both sides of a change in seats, so moving either threshold
// by one fails a row.
INSTANTIATE_TEST_SUITE_P(ByStage, StageSeats,
                         ::testing::Values(SeatsCase{1, {true, false, false}}, SeatsCase{4, {true, false, false}},
                                           SeatsCase{5, {true, true, false}}, SeatsCase{8, {true, true, false}},
                                           SeatsCase{9, {true, true, true}}, SeatsCase{24, {true, true, true}}));

}  // namespace
}  // namespace qv::game
