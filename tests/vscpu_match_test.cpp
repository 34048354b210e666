// Whole matches against the CPU, the local seat played through the hand strip, the boneyard and the
// pop-ups' buttons as a player would.

#include <gtest/gtest.h>

#include "game/match/popup_dominoes_fives_round_end.h"
#include "game/match/popup_dominoes_winner.h"
#include "game/ranking/leaderboard_popup_points.h"
#include "game/vscpu/dominoes_vscpu_stage.h"
#include "game/vscpu/stage_save.h"
#include "tests/match_test_support.h"

namespace qv::game::testing {
namespace {

struct MatchCase {
  int rules;
  int stage;
  int seats;
};

class WholeMatch : public ::testing::TestWithParam<MatchCase> {};

// Taps the stage's button on the stage list of the rules.
void tapStage(ClientGame& client, int rules, int stage) {
  vsCPU_globals().vsCPU_rules = rules;
  client.open(screens::kStageList);
  Dominoes_vsCPU_stage* button = nullptr;
  client.game().world().each<Dominoes_vsCPU_stage>([&](Dominoes_vsCPU_stage& b) {
    if (b.stage == stage) button = &b;
  });
  ASSERT_NE(button, nullptr);
  client.tapRoom(button->x, button->y);
}

TEST_P(WholeMatch, RunsFromTheStageButtonToTheStageListAgain) {
  const MatchCase c = GetParam();
  ClientGame client;
  // The ladder opens the stage only once the one before it is won.
  vsCPU_globals() = {c.rules, c.stage - 1};
  if (c.stage > 1) vsCPU_success();
  client.autoplay();
  tapStage(client, c.rules, c.stage);
  ASSERT_EQ(client.screen(), screens::kVsCpuGame);
  ASSERT_NE(client.controller(), nullptr);
  EXPECT_EQ(client.controller()->state.validSeatCount(), c.seats);
  EXPECT_EQ(vsCPU_globals().level, c.stage);

  int moves = 0;
  bool sawSave = false;
  nlohmann::json last = client.controller()->document;
  ASSERT_TRUE(client.stepUntil(
      [&] {
        if (client.controller() && client.controller()->document != last) {
          last = client.controller()->document;
          ++moves;
        }
        sawSave = sawSave || Dominoes_stage_exists();
        return client.exists<Popup_Dominoes_winner>();
      },
      40000));
  EXPECT_GT(moves, 3);
  EXPECT_TRUE(sawSave) << "every move saves the unfinished match";
  EXPECT_FALSE(Dominoes_stage_exists()) << "the winner pop-up deletes the saved match";

  const Dominoes_controller& match = *client.controller();
  const std::string winner = client.find<Popup_Dominoes_winner>()->uid;
  const int seat = match.state.seatOf(winner);
  ASSERT_TRUE(match.state.isSeat(seat));
  if (c.rules == 2) {
    EXPECT_GE(match.state.seats[seat].points, 100);
  } else if (!rules::Dominoes_isStuck(match.state)) {
    EXPECT_TRUE(match.state.seats[seat].hand.empty());
  }
  // The autoplay confirms the winner, then the points; the stage list follows.
  ASSERT_TRUE(client.stepUntil([&] { return client.screen() == screens::kStageList; }, 600));
  ASSERT_TRUE(client.stepUntil([&] { return !client.exists<Leaderboard_popup_points>(); }, 600));
  const bool localWon = winner == kVsCpuLocalId;
  EXPECT_EQ(vsCPU_highestWon(c.rules), localWon ? c.stage : c.stage - 1);
}

INSTANTIATE_TEST_SUITE_P(EachRuleSet, WholeMatch,
                         ::testing::Values(MatchCase{0, 1, 2}, MatchCase{1, 5, 3}, MatchCase{2, 9, 4}),
                         [](const ::testing::TestParamInfo<MatchCase>& p) { return "rules" + std::to_string(p.param.rules); });

}  // namespace
}  // namespace qv::game::testing
