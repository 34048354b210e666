/*
 * Checks All Fives scoring on boards written as JSON records. Two table-driven suites cover the
 * sum of the open ends and the option list of a hand; that list then serves as the reference for
 * the points of a single move, and opening tiles are played through Dominoes_applyMove. The
 * remaining tests cover rounding, the match winner and the deal of a new round. The tests share no
 * state: each builds its board or match from literals.
 */
#include "game/rules/fives.h"

#include <gtest/gtest.h>

#include "game/rules/cpu.h"
#include "game/rules/test_support.h"

namespace qv::rules {
namespace {

using test::match;
using test::tile;
using test::tiles;

struct CountCase {
  const char* record;
  int count;
  // The count expected under "S"; nullopt means the key must be absent, which a count of 0 would
  // not satisfy.
  std::optional<int> s;
};

class FivesLinePoints : public ::testing::TestWithParam<CountCase> {};

TEST_P(FivesLinePoints, SumOfTheOpenEnds) {
  const CountCase& c = GetParam();
  const LineCounts counts = Dominoes_Fives_getLinePoints(test::board(c.record), true);
  EXPECT_EQ(counts.sum(), c.count) << c.record;
  // sum() takes an absent key as 0, so the total alone cannot tell an absent "S" from one present
  // with a count of 0.
  EXPECT_EQ(counts.at(LineCounts::S), c.s) << c.record;
}

// Origin 46 gives 4 + 6 = 10. A lone spinner 55 gives 10 through "S" and its four bare sides add
// nothing. With 50 on "L" the sum is 10 + 0; with 53 on "R" as well, "S" drops out and 0 + 3 = 3
// remains.
INSTANTIATE_TEST_SUITE_P(
    Record, FivesLinePoints,
    ::testing::Values(CountCase{"{}", 0, std::nullopt}, CountCase{R"({"0":"46","L":"4","R":"6"})", 10, std::nullopt},
                      CountCase{R"({"0":"55","L":"5","R":"5","U":"5","D":"5","S":"55"})", 10, 10},
                      CountCase{R"({"0":"55","L":"50","R":"5","U":"5","D":"5","S":"55"})", 10, 10},
                      // A second tile at the spinner: "S" no longer counts.
                      CountCase{R"({"0":"55","L":"50","R":"53","U":"5","D":"5","S":"55"})", 3, std::nullopt},
                      CountCase{R"({"0":"35","L":"3","R":"56"})", 9, std::nullopt},
                      // A double at the outer end counts twice its pip.
                      CountCase{R"({"0":"55","L":"511","R":"5","U":"5","D":"5","S":"55"})", 12, 10},
                      CountCase{R"({"0":"55","L":"511","R":"52","U":"53","D":"54","S":"55"})", 2 + 2 + 3 + 4, std::nullopt}));

// Flattens the list in its own order, as in "14L0 16R5 ", so that one comparison checks tiles,
// lines, points and order. Each option leaves a trailing space, which the expected texts must
// carry.
std::string describe(const OptionList& options) {
  std::string out;
  for (const Option& o : options) out += o.dominoe.text() + LineKey_char(o.line_key) + std::to_string(o.points) + " ";
  return out;
}

struct ListCase {
  const char* record;
  std::vector<std::string> hand;
  const char* options;  // tile, line, points
  // The tile and line the CPU must choose in the same state, written without the points.
  const char* cpuPlays;
};

class FivesPriorityList : public ::testing::TestWithParam<ListCase> {};

TEST_P(FivesPriorityList, ListsEveryMoveWithItsPoints) {
  const ListCase& c = GetParam();
  const MatchState s = match(Rules::AllFives, c.record, {tiles(c.hand), tiles({})});
  EXPECT_EQ(describe(Dominoes_Fives_getPriorityList(s, s.seats[0].hand)), c.options);
  Xoshiro256 random(1);
  const CpuTurn turn = Dominoes_player_cpu_turn(s, random);
  // The tile is dereferenced below, so a pass has to stop the test here.
  ASSERT_FALSE(turn.move.isPass());
  EXPECT_EQ(turn.move.tile->text() + LineKey_char(turn.move.key), c.cpuPlays);
}

// An option scores its new sum only when that is a multiple of five: on origin 46, 16 on "R"
// leaves 4 + 1 = 5, while 14 on "L" leaves 1 + 6 = 7 and scores 0. On equal priority the CPU is
// expected to take the first option, hence 05 on "L". On the empty board the extra 1 for a double
// puts 00 ahead of 12 and 36.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, FivesPriorityList,
    ::testing::Values(
        ListCase{R"({"0":"46","L":"4","R":"6"})", {"14", "16"}, "14L0 16R5 ", "16R"},
        ListCase{R"({"0":"55","L":"5","R":"5","U":"5","D":"5","S":"55"})", {"05", "56"},
                 "05L10 05R10 05U10 05D10 56L0 56R0 56U0 56D0 ", "05L"},
        ListCase{R"({"0":"55","L":"50","R":"5","U":"5","D":"5","S":"55"})", {"35"}, "35R0 35U0 35D0 ", "35R"},
        // The taken side of the spinner is offered only by its outer tile: 35 on "L" covers the 3 there.
        ListCase{R"({"0":"55","L":"53","R":"5","U":"5","D":"5","S":"55"})", {"35"}, "35R0 35U0 35D0 35L15 ", "35L"},
        // The outer end's count is replaced, not added to: L 2 becomes 0 with 02.
        ListCase{R"({"0":"35","L":"32","R":"5"})", {"02"}, "02L5 ", "02L"},
        // A double played where no spinner exists yet counts as it will once it is the spinner.
        ListCase{R"({"0":"35","L":"3","R":"5"})", {"55"}, "55R0 ", "55R"},
        ListCase{"{}", {"55", "46"}, "55L10 46L10 ", "55L"}, ListCase{"{}", {"00", "12", "36"}, "00L0 12L0 36L0 ", "00L"}));

TEST(FivesPointsOfMove, EqualsTheListForEveryOption) {
  // An origin without a spinner, a spinner touched by one tile, a spinner touched by three, and
  // the empty board.
  const char* const records[] = {R"({"0":"46","L":"4","R":"6"})", R"({"0":"55","L":"50","R":"5","U":"5","D":"5","S":"55"})",
                                 R"({"0":"55","L":"511","R":"52","U":"53","D":"5","S":"55"})", "{}"};
  for (const char* record : records) {
    const MatchState s = match(Rules::AllFives, record, {tiles({"05", "14", "23", "36", "44", "56", "66"})});
    for (const Option& o : Dominoes_Fives_getPriorityList(s, s.seats[0].hand)) {
      EXPECT_EQ(Dominoes_Fives_getPointsOfMove(s, o.dominoe, o.line_key, s.seats[0].hand), o.points) << record;
    }
  }
}

TEST(FivesPointsOfMove, NothingForMovesTheListDoesNotHold) {
  const MatchState s = match(Rules::AllFives, R"({"0":"46","L":"4","R":"6"})", {tiles({"16", "05"})});
  // 16 fits only the 6 on "R", where it would score 5; 05 in the next check fits neither 4 nor 6.
  EXPECT_EQ(Dominoes_Fives_getPointsOfMove(s, tile("16"), LineKey::L, s.seats[0].hand), 0);
  EXPECT_EQ(Dominoes_Fives_getPointsOfMove(s, tile("05"), LineKey::R, s.seats[0].hand), 0);
  EXPECT_EQ(Dominoes_Fives_getPointsOfMove(s, tile("14"), LineKey::L, s.seats[0].hand), 0);  // not in the hand
}

TEST(FivesApplyMove, OpeningTileScoresItsTotal) {
  struct Case {
    const char* tile;
    int points;
  };
  for (const Case& c : {Case{"05", 5}, Case{"14", 5}, Case{"23", 5}, Case{"46", 10}, Case{"55", 10}, Case{"00", 0}, Case{"12", 0}}) {
    MatchState s = match(Rules::AllFives, "{}", {tiles({c.tile}), tiles({})});
    // The option list gives openings under "L", but the move names "R": on the empty board the
    // points must not depend on the line.
    const AppliedMove m = Dominoes_applyMove(s, Move::play(0, tile(c.tile), LineKey::R));
    EXPECT_EQ(m.points, c.points) << c.tile;
    EXPECT_EQ(s.seats[0].points, c.points) << c.tile;
  }
}

TEST(FivesRound, RoundsToTheNearestFive) {
  struct Case {
    int value, rounded;
  };
  // 12 leaves a remainder of 2 and falls to 10; 13 leaves 3 and rises to 15. The last case is the
  // largest 32-bit int, where adding before dividing would overflow.
  for (const Case& c : {Case{0, 0}, Case{10, 10}, Case{11, 10}, Case{12, 10}, Case{13, 15}, Case{14, 15}, Case{16, 15},
                        Case{-3, 0}, Case{2147483647, 2147483645}}) {
    EXPECT_EQ(Dominoes_Fives_round(c.value), c.rounded) << c.value;
  }
}

TEST(FivesWhoPlayerDone, FirstSeatAtOneHundred) {
  MatchState s = match(Rules::AllFives, "{}", {tiles({}), tiles({}), tiles({})});
  s.seats[0].points = 95;
  EXPECT_EQ(Dominoes_Fives_whoPlayerDone(s), -1);
  s.seats[1].points = 105;
  s.seats[2].points = 100;
  // Seats 1 and 2 have both reached 100, so the answer has to be the earlier one.
  EXPECT_EQ(Dominoes_Fives_whoPlayerDone(s), 1);
}

TEST(FivesNewRound, DealsAfreshKeepsScoresAndTheWinnerOpens) {
  MatchState s = match(Rules::AllFives, R"({"0":"46","L":"4","R":"6"})", {tiles({"16"}), tiles({"05"}), tiles({})});
  s.seats[1].points = 40;
  Xoshiro256 random(11);
  const MatchState next = Dominoes_Fives_newRoundState(s, 2, random);
  EXPECT_TRUE(next.match.empty());
  EXPECT_EQ(next.playerTurn, 2);
  EXPECT_EQ(next.seats[1].points, 40);
  // The old hands held one, one and no tiles, so seven each shows that nothing was carried over.
  for (const Seat& seat : next.players()) EXPECT_EQ(seat.hand.size(), 7);
}

}  // namespace
}  // namespace qv::rules
