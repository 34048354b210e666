/*
 * Checks how the end of a hand is recognised and scored: the precedence among the outcomes, the
 * winner and gain of a blocked or emptied hand, and the leaderboard formula. States come from
 * literal records and hands. One test applies a move first, so that scoring and the end check are
 * seen working together.
 */
#include "game/rules/hand_end.h"

#include <gtest/gtest.h>

#include "game/rules/moves.h"
#include "game/rules/test_support.h"

namespace qv::rules {
namespace {

using test::match;
using test::tile;
using test::tiles;

TEST(DominoesEndCheck, Order) {
  // An empty hand ends the hand before anyone gets the turn.
  MatchState s = match(Rules::Draw, R"({"0":"35","L":"3","R":"5"})", {tiles({"00"}), tiles({})});
  EXPECT_EQ(Dominoes_endCheck(s), (EndCheck{HandEnd::MatchWon, 1}));
  // The hands and board stay as they are; the change of rules alone turns the empty hand from a
  // match win into a round end.
  MatchState_setRules(s, Rules::AllFives);
  EXPECT_EQ(Dominoes_endCheck(s), (EndCheck{HandEnd::RoundEnded, 1}));
  // Under All Fives 100 points win even when another hand is also empty.
  s.seats[0].points = 100;
  EXPECT_EQ(Dominoes_endCheck(s), (EndCheck{HandEnd::MatchWon, 0}));
  // Block: no one fits 3 or 5.
  MatchState blocked = match(Rules::Block, R"({"0":"35","L":"3","R":"5"})", {tiles({"00"}), tiles({"11"})});
  EXPECT_EQ(Dominoes_endCheck(blocked).end, HandEnd::Blocked);
  MatchState going = match(Rules::Block, R"({"0":"35","L":"3","R":"5"})", {tiles({"00"}), tiles({"15"})});
  // NextTurn reports playerTurn as it stands, so the expected seat 1 has to be set here.
  going.playerTurn = 1;
  EXPECT_EQ(Dominoes_endCheck(going), (EndCheck{HandEnd::NextTurn, 1}));
}

TEST(DominoesEndCheck, PlayerAtNinetyFiveWinsWithTheLastTile) {
  // Origin 46: 16 on "R" leaves 4 + 1 = 5, which brings 95 to 100 with the hand empty.
  MatchState s = match(Rules::AllFives, R"({"0":"46","L":"4","R":"6"})", {tiles({"16"}), tiles({"00"})});
  s.seats[0].points = 95;
  ASSERT_EQ(Dominoes_applyMove(s, Move::play(0, tile("16"), LineKey::R)).points, 5);
  // Seat 0 has emptied its hand and reached 100 in one move. The points are checked first, so the
  // match is won instead of the round merely ending.
  EXPECT_EQ(Dominoes_endCheck(s), (EndCheck{HandEnd::MatchWon, 0}));
}

TEST(BlockedGameScore, LowestTotalWinsFirstOfEqual) {
  // Totals 9 and 9: seat 0.
  const MatchState even = match(Rules::Block, R"({"0":"00","L":"0","R":"0","U":"0","D":"0","S":"00"})",
                                {tiles({"45"}), tiles({"36"})});
  EXPECT_EQ(Dominoes_blockedGame_score(even).winner, 0);
  // Totals 7, 4 and 4: seat 1 gains 7 + 4 = 11, rounded to 10.
  const MatchState three = match(Rules::AllFives, R"({"0":"00","L":"0","R":"0","U":"0","D":"0","S":"00"})",
                                 {tiles({"16"}), tiles({"13"}), tiles({"22"})});
  const RoundScore score = Dominoes_blockedGame_score(three);
  EXPECT_EQ(score.winner, 1);
  // The winner's own 4 is left out: all three hands make 15, which would stay 15, while 15 - 4 =
  // 11 rounds to 10.
  EXPECT_EQ(score.gain, 10);
}

TEST(FivesRoundEndScore, WinnerGainsEveryHandRounded) {
  const MatchState s = match(Rules::AllFives, R"({"0":"00","L":"0","R":"0","U":"0","D":"0","S":"00"})",
                             {tiles({"16", "44"}), tiles({}), tiles({"13"})});
  const RoundScore score = Dominoes_Fives_roundEnd_score(s);
  // The winner is the seat with the empty hand, which adds 0 to the total.
  EXPECT_EQ(score.winner, 1);
  EXPECT_EQ(score.gain, 20);  // 7 + 8 + 4 = 19
}

TEST(DominoesLeaderboardPoints, Table) {
  struct Case {
    int seats;
    bool won, online;
    Rules rules;
    int points;
  };
  // Four seats, a win, online, Block: (15 + 40) * 4 = 220. The last row reaches 220 offline,
  // because the All Fives factor is also 4.
  const Case cases[] = {
      {2, false, false, Rules::Block, 5},   {2, true, false, Rules::Block, 25},   {2, false, true, Rules::Block, 20},
      {2, true, true, Rules::Block, 100},   {3, false, false, Rules::Block, 10},  {3, true, false, Rules::Block, 40},
      {3, false, true, Rules::Block, 40},   {3, true, true, Rules::Block, 160},   {4, false, false, Rules::Block, 15},
      {4, true, false, Rules::Block, 55},   {4, false, true, Rules::Block, 60},   {4, true, true, Rules::Block, 220},
      {2, true, false, Rules::Draw, 50},    {2, false, false, Rules::Draw, 10},   {4, true, false, Rules::AllFives, 220},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Dominoes_leaderboardPoints(c.seats, c.won, c.online, c.rules), c.points)
        << c.seats << " " << c.won << " " << c.online << " " << Rules_number(c.rules);
  }
}

}  // namespace
}  // namespace qv::rules
