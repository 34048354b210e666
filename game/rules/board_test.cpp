/*
 * Tests how a board grows, how it is re-rooted at its first double, and which pips it leaves open.
 * Positions are written as JSON records and results are mostly compared as record text, so these
 * tests also lean on the reading and writing in board_json. Adding and re-rooting are separate
 * steps: Dominoes_add leaves a first double at the end of its line, and a re-root then makes it
 * the centre.
 */
#include "game/rules/board.h"

#include <gtest/gtest.h>

#include "game/rules/board_json.h"
#include "game/rules/test_support.h"

namespace qv::rules {
namespace {

using test::board;
using test::tile;

struct AddCase {
  const char* before;
  const char* tile;
  LineKey key;
  const char* after;
};

class DominoesAdd : public ::testing::TestWithParam<AddCase> {};

TEST_P(DominoesAdd, PlacesTheTile) {
  const AddCase& c = GetParam();
  // The expected record goes through the same reading and writing as the result, so spacing and
  // key order in the literals do not matter.
  EXPECT_EQ(Board_toText(Dominoes_add(board(c.before), tile(c.tile), c.key)), Board_toText(board(c.after)));
}

INSTANTIATE_TEST_SUITE_P(
    Record, DominoesAdd,
    ::testing::Values(
        // The first tile ignores the line key.
        AddCase{"{}", "35", LineKey::R, R"({"0":"35","L":"3","R":"5"})"},
        // A first double creates the spinner and all four lines at once.
        AddCase{"{}", "44", LineKey::L, R"({"0":"44","L":"4","R":"4","U":"4","D":"4","S":"44"})"},
        AddCase{R"({"0":"35","L":"3","R":"5"})", "56", LineKey::R, R"({"0":"35","L":"3","R":"56"})"},
        // A double appends its pip once more; the record is not re-rooted here.
        AddCase{R"({"0":"35","L":"3","R":"56"})", "66", LineKey::R, R"({"0":"35","L":"3","R":"566"})"},
        // A tile whose second pip is the open pip appends its first pip.
        AddCase{R"({"0":"15","L":"1","R":"5"})", "35", LineKey::R, R"({"0":"15","L":"1","R":"53"})"},
        // With a spinner a later double is an ordinary tile of its line.
        AddCase{R"({"0":"44","L":"41","R":"4","U":"4","D":"4","S":"44"})", "11", LineKey::L,
                R"({"0":"44","L":"411","R":"4","U":"4","D":"4","S":"44"})"},
        // A line the record does not have leaves it unchanged.
        AddCase{R"({"0":"35","L":"3","R":"5"})", "55", LineKey::U, R"({"0":"35","L":"3","R":"5"})"}));

struct RerootCase {
  const char* before;
  const char* after;
};

class DominoesReroot : public ::testing::TestWithParam<RerootCase> {};

TEST_P(DominoesReroot, MakesTheFirstDoubleTheCentre) {
  const RerootCase& c = GetParam();
  EXPECT_EQ(Board_toText(Dominoes_reroot(board(c.before))), Board_toText(board(c.after)));
}

TEST_P(DominoesReroot, InPlaceSaysWhetherItRewroteTheRecord) {
  const RerootCase& c = GetParam();
  Board b = board(c.before);
  // The expected answer comes from the case itself: true exactly when the two records differ.
  // Cases that must stay as they are thus need no flag of their own.
  EXPECT_EQ(Board_reroot(b), !(board(c.before) == board(c.after)));
  EXPECT_EQ(Board_toText(b), Board_toText(board(c.after)));
  // A re-rooted record is never re-rooted again.
  EXPECT_FALSE(Board_reroot(b));
}

// The double becomes the spinner, and the rest of the chain is read outward from it. In the first
// case 66 ends "R", so "L" runs from 6 back through 5 to the old left end 3, giving "653", while
// "R", "U" and "D" start anew at 6. In the second case 33 ends "L", so the rest lies to its right
// and "R" becomes "35".
INSTANTIATE_TEST_SUITE_P(
    Record, DominoesReroot,
    ::testing::Values(
        RerootCase{R"({"0":"35","L":"3","R":"566"})", R"({"0":"35","L":"653","R":"6","U":"6","D":"6","S":"66"})"},
        RerootCase{R"({"0":"35","L":"33","R":"5"})", R"({"0":"35","L":"3","R":"35","U":"3","D":"3","S":"33"})"},
        RerootCase{R"({"0":"35","L":"3","R":"55"})", R"({"0":"35","L":"53","R":"5","U":"5","D":"5","S":"55"})"},
        // Records with a spinner, or without a double, stay as they are.
        RerootCase{R"({"0":"44","L":"411","R":"4","U":"4","D":"4","S":"44"})",
                   R"({"0":"44","L":"411","R":"4","U":"4","D":"4","S":"44"})"},
        RerootCase{R"({"0":"35","L":"31","R":"56"})", R"({"0":"35","L":"31","R":"56"})"}, RerootCase{"{}", "{}"}));

// Plays 35, 56 and 66 and re-roots, which leaves "L":"653" open at 3 and "R":"6" open at 6. The
// tile 13 then joins at the 3 and appends its other pip, so "L" becomes "6531" and its open pip
// changes to 1.
TEST(Board, WorkedExampleWithoutDoubleFirst) {
  Board b = Dominoes_add(Board{}, tile("35"), LineKey::L);
  b = Dominoes_add(b, tile("56"), LineKey::R);
  b = Dominoes_reroot(Dominoes_add(b, tile("66"), LineKey::R));
  EXPECT_EQ(Board_toText(b), Board_toText(board(R"({"0":"35","L":"653","R":"6","U":"6","D":"6","S":"66"})")));
  PipList open = Dominoes_getEndpoints(b, false);
  ASSERT_EQ(open.size(), 2);
  EXPECT_EQ(open[0], 3);
  EXPECT_EQ(open[1], 6);
  b = Dominoes_add(b, tile("13"), LineKey::L);
  EXPECT_EQ(b.line(LineKey::L).text(), "6531");
  open = Dominoes_getEndpoints(b, false);
  ASSERT_EQ(open.size(), 2);
  EXPECT_EQ(open[0], 1);
  EXPECT_EQ(open[1], 6);
}

// All four lines end in 4 and "U" and "D" are counted here, yet the pip is listed once: open pips
// form a set.
TEST(Board, LoneSpinnerHasOneOpenPip) {
  const PipList open = Dominoes_getEndpoints(board(R"({"0":"44","L":"4","R":"4","U":"4","D":"4","S":"44"})"), true);
  ASSERT_EQ(open.size(), 1);
  EXPECT_EQ(open[0], 4);
}

TEST(Board, UpAndDownCountOnlyUnderAllFivesButAlwaysAppearByLine) {
  const Board b = board(R"({"0":"55","L":"51","R":"52","U":"53","D":"54","S":"55"})");
  // Bit p of the mask stands for pip p. With false only "L" (1) and "R" (2) count; with true "U"
  // (3) and "D" (4) join them.
  EXPECT_EQ(Dominoes_getEndpoints(b, false).mask, (1 << 1) | (1 << 2));
  EXPECT_EQ(Dominoes_getEndpoints(b, true).mask, (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4));
  const LinePips byLine = Dominoes_getEndpoints_inMap(b);
  EXPECT_EQ(byLine[LineKey_index(LineKey::U)], Pip{3});
  EXPECT_EQ(byLine[LineKey_index(LineKey::D)], Pip{4});
  // A board without a spinner has no "U", so its entry holds no pip at all.
  EXPECT_FALSE(Dominoes_getEndpoints_inMap(board(R"({"0":"35","L":"3","R":"5"})"))[LineKey_index(LineKey::U)]);
}

TEST(Board, FullLineTakesNoMoreTiles) {
  Board b = board(R"({"0":"01","L":"0","R":"1"})");
  // Dominoes_add does not ask whether a tile was played before, so the same double can fill the
  // line. "R" starts with one pip and is full after kCapacity - 1 additions; the remaining six
  // must leave it unchanged.
  for (int i = 0; i < Line::kCapacity + 5; ++i) b = Dominoes_add(b, tile("11"), LineKey::R);
  EXPECT_EQ(b.line(LineKey::R).size(), Line::kCapacity);
}

TEST(Board, TileCountCountsTheCentreAndEveryLineTile) {
  EXPECT_EQ(Board_tileCount(Board{}), 0);
  EXPECT_EQ(Board_tileCount(board(R"({"0":"35","L":"3","R":"5"})")), 1);
  // The centre 66 counts one and the three pips of "653" make two tiles; lines of a single pip add
  // nothing.
  EXPECT_EQ(Board_tileCount(board(R"({"0":"35","L":"653","R":"6","U":"6","D":"6","S":"66"})")), 3);
}

}  // namespace
}  // namespace qv::rules
