/*
 * Checks the Draw and Block option list, the choice among options, the CPU's move and the opening
 * proposal on small positions written as text. The builders turn each text into a match with seat
 * 0 to play, whose hand then goes to the function under test. Option lists are compared as one
 * string, so a wrong tile, line, priority or listing order fails the same check.
 */
#include "game/rules/options.h"

#include <gtest/gtest.h>

#include "game/rules/cpu.h"
#include "game/rules/test_support.h"

namespace qv::rules {
namespace {

using test::match;
using test::texts;
using test::tiles;
using Texts = std::vector<std::string>;

// Each option becomes its tile, line letter and priority with a space after it, as in "12L-1 ";
// points are left out, so these tests do not notice a change in them.
std::string describe(const OptionList& options) {
  std::string out;
  for (const Option& o : options) {
    out += o.dominoe.text() + LineKey_char(o.line_key) + std::to_string(o.priority) + " ";
  }
  return out;
}

TEST(DominoesGetPriorityList, EmptyBoardListsEveryTileOnceOnL) {
  const MatchState s = match(Rules::Draw, "{}", {tiles({"12", "33", "66"})});
  EXPECT_EQ(describe(Dominoes_getPriorityList(s, s.seats[0].hand)), "12L-1 33L3 66L6 ");
}

TEST(DominoesGetPriorityList, TileFittingBothEndsGivesTwoOptions) {
  // Both lines are open at 3, so 33 is listed once for each, while 16 shows no 3 and is not listed
  // at all.
  const MatchState s = match(Rules::Block, R"({"0":"35","L":"3","R":"543"})", {tiles({"33", "16"})});
  EXPECT_EQ(describe(Dominoes_getPriorityList(s, s.seats[0].hand)), "33L3 33R3 ");
}

TEST(DominoesGetPriorityList, SpinnerSidesUpAndDownOnlyWithSpinner4) {
  const MatchState draw = match(Rules::Draw, R"({"0":"44","L":"4","R":"4","U":"4","D":"4","S":"44"})", {tiles({"45"})});
  EXPECT_EQ(describe(Dominoes_getPriorityList(draw, draw.seats[0].hand)), "45L-1 45R-1 ");
  MatchState fives = draw;
  // Only the rules change, not the board, so the two extra options come from the rules alone.
  MatchState_setRules(fives, Rules::AllFives);
  EXPECT_EQ(describe(Dominoes_getPriorityList(fives, fives.seats[0].hand)), "45L-1 45R-1 45U-1 45D-1 ");
}

TEST(CpuTurn, PlaysTheHighestPlayableDouble) {
  // Hand 12, 44, 46 on open pips 4 and 6.
  const MatchState s = match(Rules::Block, R"({"0":"46","L":"4","R":"6"})", {tiles({"12", "44", "46"}), tiles({"00"})});
  Xoshiro256 random(3);
  // 12 fits neither end and 46 fits both but ranks -1, so 44 wins with rank 4, on L, the one line
  // open at 4.
  const CpuTurn turn = Dominoes_player_cpu_turn(s, random);
  ASSERT_FALSE(turn.move.isPass());
  EXPECT_EQ(turn.move.tile->text(), "44");
  EXPECT_EQ(turn.move.key, LineKey::L);
  EXPECT_TRUE(turn.drawn.empty());
}

struct ProposalCase {
  Rules rules;
  std::vector<std::string> hand;
  Texts offered;
};

TEST(DominoesGetValidHandFirst, Cases) {
  // Under Draw and Block one playable double beats the threshold of -1 and is offered alone;
  // without a double all tiles tie at -1 and keep the order of the hand.
  const ProposalCase cases[] = {
      {Rules::Draw, {"33", "12", "66"}, {"66"}},
      {Rules::Block, {"00", "12", "36"}, {"00"}},  // "00" ranks 0, above -1
      {Rules::Draw, {"12", "36", "05"}, {"12", "36", "05"}},
      {Rules::AllFives, {"05", "46", "12"}, {"46"}},
      {Rules::AllFives, {"46", "55"}, {"55"}},
      // Only ranks 0 and 1: every tile, best first.
      {Rules::AllFives, {"12", "00", "36"}, {"00", "12", "36"}},
  };
  for (const ProposalCase& c : cases) {
    const MatchState s = match(c.rules, "{}", {tiles(c.hand)});
    EXPECT_EQ(texts(Dominoes_getValid_hand_first(s, s.seats[0].hand, c.rules)), c.offered);
  }
}

TEST(DominoesBestOption, FirstOfEqualPrioritiesWins) {
  OptionList list;
  EXPECT_FALSE(Dominoes_bestOption(list));
  list.push_back(Option{test::tile("12"), LineKey::L, 0, -1});
  // 13 and 14 tie at 2, and only a strictly higher priority replaces the option held, so the
  // earlier one stays.
  list.push_back(Option{test::tile("13"), LineKey::R, 0, 2});
  list.push_back(Option{test::tile("14"), LineKey::R, 0, 2});
  EXPECT_EQ(Dominoes_bestOption(list)->dominoe.text(), "13");
}

}  // namespace
}  // namespace qv::rules
