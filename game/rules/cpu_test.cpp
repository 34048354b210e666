/*
 * Tests the CPU's turn on positions where the turn holder has no playable tile, so the outcome
 * rests on the rules and the boneyard. What seat 1 holds decides which fitting tiles are left to
 * draw. Dominoes_player_cpu_turn only describes the turn, so a test must apply the draws to the
 * state before it plays the move.
 */
#include "game/rules/cpu.h"

#include <gtest/gtest.h>

#include "game/rules/deal.h"
#include "game/rules/move_path.h"
#include "game/rules/test_support.h"

namespace qv::rules {
namespace {

using test::match;
using test::tile;
using test::tiles;

// Open pips 3 and 5; seat 0 holds only "00", seat 1 the tiles showing 3 or 5 listed.
MatchState drawPosition(Rules rules, std::vector<std::string> seat1) {
  // "00" fits neither 3 nor 5, so seat 0 has to draw or pass. Tiles in neither hand nor on the
  // board make up the boneyard.
  return match(rules, R"({"0":"35","L":"3","R":"5"})", {tiles({"00"}), tiles(seat1)});
}

// The twelve tiles showing a 3 or a 5, without "35" itself, which is on the board.
const std::vector<std::string> kAllFitting{"03", "13", "23", "33", "34", "36", "05", "15", "25", "45", "55", "56"};

TEST(CpuTurn, BlockPassesWithoutDrawing) {
  const MatchState s = drawPosition(Rules::Block, {"11"});
  Xoshiro256 random(1);
  const CpuTurn turn = Dominoes_player_cpu_turn(s, random);
  EXPECT_TRUE(turn.move.isPass());
  EXPECT_TRUE(turn.drawn.empty());
}

TEST(CpuTurn, DrawDrawsUntilATileFitsAndPlaysIt) {
  std::vector<std::string> others = kAllFitting;
  std::erase(others, "13");  // the one fitting tile left in the boneyard
  // Different seeds place "13" at different depths of the boneyard, so the number of tiles drawn
  // may vary while the last tile drawn and the move may not.
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    MatchState s = drawPosition(Rules::Draw, others);
    Xoshiro256 random(seed);
    const CpuTurn turn = Dominoes_player_cpu_turn(s, random);
    ASSERT_FALSE(turn.drawn.empty());
    // Drawing stops at the first tile that fits, so "13" must be the last one drawn.
    EXPECT_EQ(turn.drawn[turn.drawn.size() - 1], tile("13"));
    ASSERT_FALSE(turn.move.isPass());
    EXPECT_EQ(turn.move.tile, tile("13"));
    EXPECT_EQ(turn.move.key, LineKey::L);
    // The document of the move counts the tiles drawn.
    Dominoes_player_cpu_draw(s, turn);
    EXPECT_EQ(s.seats[0].hand.size(), 1 + turn.drawn.size());
    auto next = Dominoes_Move(s, turn.move);
    ASSERT_TRUE(next.ok()) << next.error();
    EXPECT_EQ(next->document["data"]["lastMove"]["draw"], turn.drawn.size());
  }
}

TEST(CpuTurn, DrawingTheLastTileWithoutAFitPasses) {
  MatchState s = drawPosition(Rules::Draw, kAllFitting);
  Xoshiro256 random(4);
  const CpuTurn turn = Dominoes_player_cpu_turn(s, random);
  EXPECT_TRUE(turn.move.isPass());
  // Of the 28 tiles one is on the board, twelve are with seat 1 and one is with seat 0, which
  // leaves 14 to draw.
  EXPECT_EQ(turn.drawn.size(), 28 - 1 - 12 - 1);
  Dominoes_player_cpu_draw(s, turn);
  EXPECT_EQ(Dominoes_boneyardMask(s), 0u);
  auto next = Dominoes_Move(s, turn.move);
  ASSERT_TRUE(next.ok());
  EXPECT_EQ(next->document["data"]["lastMove"]["draw"], 14);
  EXPECT_EQ(next->document["data"]["lastMove"]["dominoe"], "");
}

TEST(CpuTurn, TheBoneyardOfADrawDealHoldsFourteenTiles) {
  Xoshiro256 random(8);
  const std::vector<std::string> ids{"a", "b"};
  const MatchState s = Dominoes_deal(Rules::Draw, ids, random).value();
  EXPECT_EQ(Dominoes_getBoneyard(s, random).size(), 14);
}

}  // namespace
}  // namespace qv::rules
