#include "game/sim/self_play.h"

#include <gtest/gtest.h>

#include "game/rules/board_json.h"
#include "game/rules/cpu.h"
#include "game/rules/fives.h"
#include "game/rules/options.h"

namespace qv::sim {
namespace {

using rules::Rules;

struct Golden {
  Rules rules;
  int players;
  SelfPlayTotals totals;
};

// quorvel-sim --rules R --players P --matches 2000 --seed 2024. A change here is a change of behaviour:
// of the deal, the rules, the CPU's choices or the random draws.
const Golden kGolden[] = {
    {Rules::Draw, 2, {2000, 34797, 13338, 383, 137, 2000, 0, {1028, 972, 0, 0}, 0}},
    {Rules::Draw, 3, {2000, 43245, 10900, 2040, 199, 2000, 0, {639, 682, 679, 0}, 0}},
    {Rules::Draw, 4, {2000, 46915, 7483, 4836, 192, 2000, 0, {486, 523, 547, 444}, 0}},
    {Rules::Block, 2, {2000, 24697, 0, 2737, 1060, 2000, 0, {1041, 959, 0, 0}, 0}},
    {Rules::Block, 3, {2000, 40372, 0, 6053, 563, 2000, 0, {670, 673, 657, 0}, 0}},
    {Rules::Block, 4, {2000, 46319, 0, 8482, 324, 2000, 0, {473, 499, 507, 521}, 0}},
    {Rules::AllFives, 2, {2000, 80277, 21098, 211, 142, 6182, 0, {1023, 977, 0, 0}, 208880}},
    {Rules::AllFives, 3, {2000, 85468, 12341, 848, 160, 5409, 0, {659, 630, 711, 0}, 211425}},
    {Rules::AllFives, 4, {2000, 97120, 10778, 2773, 174, 5707, 0, {517, 509, 472, 502}, 215135}},
};

class SelfPlayGolden : public ::testing::TestWithParam<Golden> {};

TEST_P(SelfPlayGolden, TotalsForTheFixedSeed) {
  const Golden& g = GetParam();
  EXPECT_EQ(SelfPlay_run({g.rules, g.players, 2000, 2024, false}), g.totals);
}

INSTANTIATE_TEST_SUITE_P(RulesAndPlayers, SelfPlayGolden, ::testing::ValuesIn(kGolden));

class SelfPlayDocuments : public ::testing::TestWithParam<Golden> {};

// Every document of the run is accepted and read back into the state that was played, and building
// them changes nothing in the play.
TEST_P(SelfPlayDocuments, AllAcceptedAndTheTotalsUnchanged) {
  const Golden& g = GetParam();
  const SelfPlayOptions fast{g.rules, g.players, 150, 77, false};
  SelfPlayOptions checked = fast;
  checked.checkDocuments = true;
  const SelfPlayTotals withDocuments = SelfPlay_run(checked);
  EXPECT_EQ(withDocuments.invalid_documents, 0);
  EXPECT_EQ(withDocuments, SelfPlay_run(fast));
}

INSTANTIATE_TEST_SUITE_P(RulesAndPlayers, SelfPlayDocuments, ::testing::ValuesIn(kGolden));

// The CPU's move, found without listing the options, is the best of the full list in every position.
class BestOfTheList final : public PositionObserver {
 public:
  void position(const rules::MatchState&, const rules::MatchState& s) override {
    for (const rules::Seat& seat : s.players()) {
      EXPECT_EQ(rules::Dominoes_bestPriorityOption(s, seat.hand), rules::Dominoes_bestOption(rules::Dominoes_getPriorityList(s, seat.hand)));
      EXPECT_EQ(rules::Dominoes_Fives_bestOption(s, seat.hand),
                rules::Dominoes_bestOption(rules::Dominoes_Fives_getPriorityList(s, seat.hand)));
      ++positions;
    }
  }
  long long positions = 0;
};

TEST(SelfPlay, QuickChoiceEqualsTheBestListedOption) {
  for (Rules r : {Rules::Draw, Rules::Block, Rules::AllFives}) {
    BestOfTheList observer;
    SelfPlay_run({r, 3, 200, 5, false}, &observer);
    EXPECT_GT(observer.positions, 1000);
  }
}

// The CPU's whole turn in one call leaves the state, the move, the points and the random source as the
// turn, its draws and the move applied one by one do, in every position.
class WholeTurnEqualsItsSteps final : public PositionObserver {
 public:
  void position(const rules::MatchState&, const rules::MatchState& s) override {
    rules::Xoshiro256 stepsRandom = random_;
    rules::Xoshiro256 wholeRandom = random_;
    rules::MatchState bySteps = s;
    const rules::CpuTurn turn = rules::Dominoes_player_cpu_turn(bySteps, stepsRandom);
    rules::Dominoes_player_cpu_draw(bySteps, turn);
    const rules::AppliedMove applied = rules::Dominoes_applyMove(bySteps, turn.move);
    rules::MatchState whole = s;
    const rules::CpuPlay play = rules::Dominoes_player_cpu_play(whole, wholeRandom);
    ASSERT_TRUE(whole.sameGame(bySteps)) << rules::Board_toText(s.match);
    EXPECT_EQ(play.isPass(), turn.move.isPass());
    if (!turn.move.isPass()) {
      EXPECT_EQ(play.played.dominoe(), *turn.move.tile);
      EXPECT_EQ(play.played.key, turn.move.key);
    }
    EXPECT_EQ(play.drawn, turn.drawn.size());
    EXPECT_EQ(play.points, applied.points);
    EXPECT_EQ(wholeRandom.next(), stepsRandom.next());
    random_.next();
    ++positions;
  }
  long long positions = 0;

 private:
  rules::Xoshiro256 random_{8};
};

TEST(SelfPlay, WholeCpuTurnEqualsItsSteps) {
  for (Rules r : {Rules::Draw, Rules::Block, Rules::AllFives}) {
    for (int players : {2, 4}) {
      WholeTurnEqualsItsSteps observer;
      SelfPlay_run({r, players, 300, 13, false}, &observer);
      EXPECT_GT(observer.positions, 3000);
    }
  }
}

TEST(SelfPlay, SameSeedSameTotalsOtherSeedOthers) {
  const SelfPlayOptions a{Rules::Draw, 2, 300, 9, false};
  SelfPlayOptions b = a;
  b.seed = 10;
  EXPECT_EQ(SelfPlay_run(a), SelfPlay_run(a));
  EXPECT_NE(SelfPlay_run(a), SelfPlay_run(b));
}

}  // namespace
}  // namespace qv::sim
