// The ladder as the player sees it: a won stage opens the next one under those rules only, a lost
// one changes nothing, and the stage list shows it on the way back from the table.

#include <gtest/gtest.h>

#include "game/match/popup_dominoes_winner.h"
#include "game/ranking/leaderboard_popup_points.h"
#include "game/vscpu/dominoes_vscpu_stage.h"
#include "game/vscpu/stage_ladder.h"
#include "tests/match_test_support.h"

namespace qv::game::testing {
namespace {

// One result of the stage 4 match and the highest won stage expected after it: 4 for a win, 3 for
// a loss.
struct OutcomeCase {
  const char* name;
  bool localWins;
  int highestAfter;
};

// Also used by plain TEST_F tests, which have no parameter and must not call GetParam; that is why
// playStageFour takes the result as an argument.
class StageOutcome : public ::testing::TestWithParam<OutcomeCase> {
 protected:
  // Draw, two seats, stage 4 with stages 1 to 3 won; whoever holds the turn plays its last tile.
  void playStageFour(bool localWins) {
    // Sets rules 0 and stage 3 and reports a win, so the ladder stands at 3 before the match
    // begins.
    vsCPU_globals() = {0, 3};
    vsCPU_success();
    const rules::TileList last = handOf({"01"});
    // Both ends of the chain below are 0, and none of these tiles has a 0, while "01" fits.
    // Whoever gets "01" and the turn goes out at once; for a loss the hands and the turn are
    // swapped.
    const rules::TileList rest = handOf({"14", "15", "16", "24"});
    client.openMatch(cpuMatch(rules::Rules::Draw, R"({"0":"12","L":"1350","R":"234560"})",
                              {localWins ? last : rest, localWins ? rest : last}, localWins ? 0 : 1),
                     4);
    // In the lost case the CPU moves by itself and no input is needed.
    if (localWins) {
      ASSERT_TRUE(client.stepUntil([&] { return client.anyLit(); }));
      const Dominoe_game* end = client.boardTile("06");
      ASSERT_NE(end, nullptr);
      client.dragTileOnto("01", end->x, end->y);
    }
    ASSERT_TRUE(client.untilCentred<Popup_Dominoes_winner>());
    const auto* winner = client.find<Popup_Dominoes_winner>();
    client.tapGui(winner->x, winner->button_y);
    ASSERT_TRUE(client.stepUntil([&] { return client.screen() == screens::kStageList; }));
  }

  // Pointers into the current room: collect them again after a screen is opened. The tests take
  // index n to be stage n + 1 and assert the stage before relying on it.
  std::vector<Dominoes_vsCPU_stage*> buttons() {
    std::vector<Dominoes_vsCPU_stage*> out;
    client.game().world().each<Dominoes_vsCPU_stage>([&](Dominoes_vsCPU_stage& b) { out.push_back(&b); });
    return out;
  }

  ClientGame client;
};

TEST_P(StageOutcome, TheStageListShowsTheLadderAfterTheMatch) {
  const OutcomeCase c = GetParam();
  playStageFour(c.localWins);
  EXPECT_EQ(vsCPU_highestWon(0), c.highestAfter);
  const auto shown = buttons();
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(kStageCount));
  for (const Dominoes_vsCPU_stage* b : shown) {
    // The next stage after the highest won is open too: stages 1 to 5 after the win, 1 to 4 after
    // the loss.
    EXPECT_EQ(b->unlocked, b->stage <= c.highestAfter + 1) << "stage " << b->stage;
    EXPECT_EQ(b->current, b->stage == c.highestAfter + 1) << "stage " << b->stage;
  }
  // The points of the match wait behind the winner and show on the stage list.
  EXPECT_TRUE(client.untilCentred<Leaderboard_popup_points>());
  EXPECT_EQ(client.find<Leaderboard_popup_points>()->points, c.localWins ? 50 : 10);
}

INSTANTIATE_TEST_SUITE_P(Draw, StageOutcome,
                         ::testing::Values(OutcomeCase{"won", true, 4}, OutcomeCase{"lost", false, 3}),
                         [](const ::testing::TestParamInfo<OutcomeCase>& p) { return std::string(p.param.name); });

TEST_F(StageOutcome, WinningStageFourOpensStageFiveUnderThoseRulesOnly) {
  playStageFour(true);
  ASSERT_TRUE(client.untilCentred<Leaderboard_popup_points>());
  const auto* points = client.find<Leaderboard_popup_points>();
  client.tapGui(points->x, points->button_y);
  // The points pop-up has to be gone before a stage is tapped, since it lies over the list.
  ASSERT_TRUE(client.stepUntil([&] { return !client.exists<Leaderboard_popup_points>(); }));
  EXPECT_EQ(vsCPU_highestWon(1), 0);
  EXPECT_EQ(vsCPU_highestWon(2), 0);

  Dominoes_vsCPU_stage* five = buttons()[4];
  ASSERT_EQ(five->stage, 5);
  client.tapRoom(five->x, five->y);
  ASSERT_EQ(client.screen(), screens::kVsCpuGame);
  EXPECT_EQ(vsCPU_globals().level, 5);
  // Stage 5 seats two CPU opponents, where the stage 4 match had one.
  EXPECT_EQ(client.controller()->list_order, (std::vector<std::string>{kVsCpuLocalId, "CPU_1", "CPU_2"}));

  // The list is opened again after the switch so that its buttons are made for the new rules. With
  // nothing won there, stage 1 alone is open.
  vsCPU_globals().vsCPU_rules = 1;
  client.open(screens::kStageList);
  for (const Dominoes_vsCPU_stage* b : buttons()) EXPECT_EQ(b->unlocked, b->stage == 1) << "Block, stage " << b->stage;
}

TEST_F(StageOutcome, ALockedStageShakesWithAHintAndOpensNothing) {
  // Leaves two stages won, so stage 3 is the last open one and stage 6 is well inside the locked
  // part.
  vsCPU_globals() = {0, 2};
  vsCPU_success();
  client.open(screens::kStageList);
  const auto* list = client.find<Dominoes_vsCPU_stage_controller>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->progressText(), Trans("vscpu_stages_won") + ": 2 / 24");
  Dominoes_vsCPU_stage* locked = buttons()[5];
  ASSERT_EQ(locked->stage, 6);
  ASSERT_FALSE(locked->unlocked);
  // Taken before the tap, because the shake moves the button's x.
  const double restX = locked->x;
  client.tapRoom(restX, locked->y);
  EXPECT_EQ(client.screen(), screens::kStageList);
  EXPECT_TRUE(locked->shaking());
  EXPECT_TRUE(locked->showsHint());
  // Index 6 is stage 7, which is locked as well but was not tapped.
  EXPECT_FALSE(buttons()[6]->showsHint()) << "only the tapped stage answers";
  client.frames(Dominoes_vsCPU_stage::kShakeFrames);
  EXPECT_FALSE(locked->shaking());
  EXPECT_DOUBLE_EQ(locked->x, restX) << "the shake ends where it began";
  // Counted on top of the shake frames, so the hint has had the length of both to disappear.
  client.frames(Dominoes_vsCPU_stage::kHintFrames);
  EXPECT_FALSE(locked->showsHint());
}

}  // namespace
}  // namespace qv::game::testing
