#include "game/rules/moves.h"

#include <gtest/gtest.h>

#include "game/rules/test_support.h"

namespace qv::rules {
namespace {

using test::match;
using test::texts;
using test::tile;
using test::tiles;
using Texts = std::vector<std::string>;

struct ValidCase {
  Rules rules;
  const char* record;
  std::vector<std::string> hand;
  Texts valid;
};

TEST(DominoesGetValid, Cases) {
  const ValidCase cases[] = {
      // On the empty board every tile is playable, in hand order.
      {Rules::Draw, "{}", {"36", "12", "56"}, {"36", "12", "56"}},
      // Open pips 3 and 5.
      {Rules::Draw, R"({"0":"35","L":"3","R":"5"})", {"36", "56", "12"}, {"36", "56"}},
      // Open pips in line order first, hand order within: 56 shows 5 (L) before 13 shows 3 (R).
      {Rules::Block, R"({"0":"35","L":"365","R":"543"})", {"13", "25"}, {"25", "13"}},
      // A tile that fits only the spinner's "U" or "D" side: not under Draw or Block, yes under All Fives.
      {Rules::Draw, R"({"0":"55","L":"51","R":"52","U":"5","D":"5","S":"55"})", {"36", "45"}, {}},
      {Rules::Block, R"({"0":"55","L":"51","R":"52","U":"5","D":"5","S":"55"})", {"45"}, {}},
      {Rules::AllFives, R"({"0":"55","L":"51","R":"52","U":"53","D":"5","S":"55"})", {"36", "45", "00"}, {"36", "45"}},
  };
  for (const ValidCase& c : cases) {
    const MatchState s = match(c.rules, c.record, {tiles(c.hand)});
    EXPECT_EQ(texts(Dominoes_getValid(s, s.seats[0].hand)), c.valid) << c.record;
  }
}

TEST(DominoesGetBoneyard, BlockHasNone) {
  MatchState s = match(Rules::Block, "{}", {tiles({"00"}), tiles({"11"})});
  Xoshiro256 random(1);
  EXPECT_TRUE(Dominoes_getBoneyard(s, random).empty());
  EXPECT_EQ(Dominoes_boneyardMask(s), 0u);
}

TEST(DominoesGetBoneyard, HoldsEveryTileNotInAHandOrOnTheBoard) {
  MatchState s = match(Rules::Draw, R"({"0":"35","L":"3","R":"56"})",
                       {tiles({"00", "01", "02", "03", "04", "05", "06"}), tiles({"11", "12", "13", "14", "15", "16", "22"})});
  Xoshiro256 random(7);
  const TileList yard = Dominoes_getBoneyard(s, random);
  EXPECT_EQ(yard.size(), 28 - 14 - 2);
  EXPECT_EQ(yard.mask() & (MatchState_handsMask(s) | s.match.tiles), 0u);
  // Its order is new at every call.
  bool differs = false;
  for (int i = 0; i < 5 && !differs; ++i) differs = !(Dominoes_getBoneyard(s, random) == yard);
  EXPECT_TRUE(differs);
}

TEST(DominoesGetNextPlayerTurn, WrapsAndStartsAtSeatZeroWithoutATurn) {
  MatchState s = match(Rules::Draw, "{}", {tiles({"00"}), tiles({"11"}), tiles({"22"})});
  s.playerTurn = 1;
  EXPECT_EQ(Dominoes_getNextPlayerTurn(s), 2);
  s.playerTurn = 2;
  EXPECT_EQ(Dominoes_getNextPlayerTurn(s), 0);
  s.playerTurn = -1;
  EXPECT_EQ(Dominoes_getNextPlayerTurn(s), 0);
}

TEST(DominoesApplyMove, PassChangesNoHandAndNoBoard) {
  MatchState s = match(Rules::Block, R"({"0":"35","L":"3","R":"5"})", {tiles({"00"}), tiles({"11"})});
  s.playerTurn = 1;
  const MatchState before = s;
  const AppliedMove m = Dominoes_applyMove(s, Move::pass(1));
  EXPECT_TRUE(m.applied);
  EXPECT_EQ(m.points, 0);
  EXPECT_EQ(s.seats[1].hand, before.seats[1].hand);
  EXPECT_EQ(s.match, before.match);
  EXPECT_EQ(s.playerTurn, 0);
}

TEST(DominoesApplyMove, PlacesTheTileLeavesTheDoubleForReceiptAndPassesTheTurn) {
  MatchState s = match(Rules::Draw, R"({"0":"35","L":"3","R":"5"})", {tiles({"55", "01"}), tiles({"11"})});
  ASSERT_TRUE(Dominoes_applyMove(s, Move::play(0, tile("55"), LineKey::R)).applied);
  EXPECT_EQ(s.match.line(LineKey::R).text(), "55");
  EXPECT_FALSE(s.match.spinner.has_value());
  EXPECT_EQ(texts(s.seats[0].hand), (Texts{"01"}));
  EXPECT_EQ(s.playerTurn, 1);
}

TEST(DominoesApplyMove, LastTileLeavesAnEmptyHand) {
  MatchState s = match(Rules::Block, R"({"0":"35","L":"3","R":"5"})", {tiles({"56"}), tiles({"11"})});
  ASSERT_TRUE(Dominoes_applyMove(s, Move::play(0, tile("56"), LineKey::R)).applied);
  EXPECT_EQ(Dominoes_whoPlayerDone(s), 0);
}

struct RefusalCase {
  const char* record;
  Move move;
  bool refused;
};

TEST(DominoesMoveRefusal, Cases) {
  const Tile t13 = tile("13");
  const Tile t56 = tile("56");
  const RefusalCase cases[] = {
      {R"({"0":"35","L":"3","R":"5"})", Move::play(0, t13, LineKey::L), false},
      {R"({"0":"35","L":"3","R":"5"})", Move::play(0, t13, LineKey::R), true},   // 13 does not show 5
      {R"({"0":"35","L":"3","R":"5"})", Move::play(0, t13, LineKey::U), true},   // no such line
      {R"({"0":"35","L":"3","R":"5"})", Move::play(1, t13, LineKey::L), true},   // not the turn holder
      {R"({"0":"35","L":"3","R":"5"})", Move::play(0, tile("23"), LineKey::L), true},  // not in the hand
      {R"({"0":"35","L":"3","R":"5"})", Move::play(7, t13, LineKey::L), true},   // no such seat
      {R"({"0":"35","L":"3","R":"5"})", Move::pass(0), false},
      {"{}", Move::play(0, t56, LineKey::D), false},  // the key is ignored on the empty board
      // "U" of a spinner takes tiles only under All Fives.
      {R"({"0":"55","L":"5","R":"5","U":"5","D":"5","S":"55"})", Move::play(0, t56, LineKey::U), true},
  };
  for (const RefusalCase& c : cases) {
    const MatchState s = match(Rules::Draw, c.record, {tiles({"13", "56"}), tiles({"23"})});
    EXPECT_EQ(Dominoes_moveRefusal(s, c.move).has_value(), c.refused) << c.record << " seat " << c.move.seat;
  }
}

TEST(DominoesApplyMove, RefusedMoveChangesNothing) {
  MatchState s = match(Rules::Draw, R"({"0":"35","L":"3","R":"5"})", {tiles({"13"}), tiles({"23"})});
  const MatchState before = s;
  EXPECT_FALSE(Dominoes_applyMove(s, Move::play(0, tile("13"), LineKey::R)).applied);
  EXPECT_TRUE(s.sameGame(before));
}

TEST(DominoesIsStuck, Cases) {
  // On the empty board every tile is playable.
  EXPECT_FALSE(Dominoes_isStuck(match(Rules::Block, "{}", {tiles({"00"}), tiles({"11"})})));
  // Block: no boneyard and no hand fits 3 or 5.
  EXPECT_TRUE(Dominoes_isStuck(match(Rules::Block, R"({"0":"35","L":"3","R":"5"})", {tiles({"00"}), tiles({"11"})})));
  EXPECT_FALSE(Dominoes_isStuck(match(Rules::Block, R"({"0":"35","L":"3","R":"5"})", {tiles({"00"}), tiles({"15"})})));
  // Draw: not blocked while the boneyard holds a tile, even when no one can play.
  EXPECT_FALSE(Dominoes_isStuck(match(Rules::Draw, R"({"0":"35","L":"3","R":"5"})", {tiles({"00"}), tiles({"11"})})));
}

TEST(DominoesDraw, TakesOnlyBoneyardTiles) {
  MatchState s = match(Rules::Draw, R"({"0":"35","L":"3","R":"5"})", {tiles({"00"}), tiles({"11"})});
  EXPECT_TRUE(Dominoes_draw(s, 0, tile("66")));
  EXPECT_FALSE(Dominoes_draw(s, 0, tile("11")));  // in another hand
  EXPECT_FALSE(Dominoes_draw(s, 0, tile("35")));  // on the board
  EXPECT_EQ(s.boneyardDraw, 1);
  EXPECT_EQ(texts(s.seats[0].hand), (Texts{"00", "66"}));
  MatchState block = match(Rules::Block, "{}", {tiles({"00"}), tiles({"11"})});
  EXPECT_FALSE(Dominoes_draw(block, 0, tile("66")));
}

}  // namespace
}  // namespace qv::rules
