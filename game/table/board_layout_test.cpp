/*
 * Checks the layout by laying out small records written as JSON and comparing positions, turns,
 * pips and marks with values worked out by hand. Most tests go through lay(), which parses the
 * text and runs the whole layout, then look tiles up by their text. One test calls the swing
 * directly on a finished board, and the last one exercises the turns on a bare tile.
 */
#include "game/table/board_layout.h"

#include <gtest/gtest.h>

#include "game/rules/board_json.h"

namespace qv::table {
namespace {

// Makes the distances whole numbers: W/2 = 100, W/4 = 50, W/8 = 25 and 3W/8 = 75, so exact
// comparison works.
constexpr double W = 200;
// Lines turn beyond x = 350 and x = 1650 here, far enough out that the short records keep their
// "L" and "R" lines straight.
const LayoutArea kArea{W, 1000, 800, 200, 1800};

// A record that can't be read fails the test but yields an empty board, so the caller goes on
// without touching a missing value.
rules::Board record(std::string_view json) {
  auto b = rules::Board_fromText(json);
  EXPECT_TRUE(b.ok()) << json << ": " << b.error();
  return b.ok() ? b.value() : rules::Board{};
}

LaidOutBoard lay(std::string_view json, bool spinner4 = false, const LayoutArea& area = kArea) {
  return Dominoes_toGame(record(json), spinner4, area);
}

// Tile text has the lower number first, so the tile that a line reads as 62 is looked up as "26".
int indexOf(const LaidOutBoard& board, std::string_view tile) {
  for (int i = 0; i < board.count; ++i) {
    if (board.tiles[i].dominoe.text() == tile) return i;
  }
  return -1;
}

// The reference points into `board`, which must outlive it, and shows later swings. An unknown
// tile is reported as a failure and tiles[0] is returned; the array has a fixed size, so that
// element exists even on an empty board.
const BoardTile& find(const LaidOutBoard& board, std::string_view tile) {
  for (const BoardTile& t : board) {
    if (t.dominoe.text() == tile) return t;
  }
  ADD_FAILURE() << "no tile " << tile;
  return board.tiles[0];
}

TEST(BoardLayout, EmptyRecordShowsTheStartMarker) {
  const LaidOutBoard board = lay("{}");
  EXPECT_TRUE(board.startMarker);
  EXPECT_EQ(board.count, 0);
}

// With no neighbour, the lone tile is an open end and lies flat with its lower number on the left.
TEST(BoardLayout, LoneOrigin) {
  const LaidOutBoard board = lay(R"({"0":"35","L":"3","R":"5"})");
  ASSERT_EQ(board.count, 1);
  const BoardTile& t = board.tiles[0];
  EXPECT_EQ(t.x, kArea.centreX);
  EXPECT_EQ(t.y, kArea.centreY);
  EXPECT_EQ(t.angle, 0);
  EXPECT_EQ(t.pips, (std::array<int, 4>{3, kNoPip, 5, kNoPip}));
  EXPECT_TRUE(t.endpoint);
  EXPECT_TRUE(t.origin);
  EXPECT_FALSE(t.spinner);
  EXPECT_EQ(board.origin_ins, 0);
  EXPECT_EQ(board.spinner_ins, -1);
  EXPECT_EQ(board.swings, 0);
}

struct NeighbourCase {
  const char* record;
  const char* tile;
  double dx;
  int angle;
  std::array<int, 4> pips;
};

class FirstNeighbour : public ::testing::TestWithParam<NeighbourCase> {};

TEST_P(FirstNeighbour, FacesTheOriginWithItsMatchingPip) {
  const NeighbourCase& c = GetParam();
  const LaidOutBoard board = lay(c.record);
  const BoardTile& t = find(board, c.tile);
  EXPECT_DOUBLE_EQ(t.x - kArea.centreX, c.dx);
  EXPECT_DOUBLE_EQ(t.y, kArea.centreY);
  EXPECT_EQ(t.angle, c.angle);
  EXPECT_EQ(t.pips, c.pips);
  EXPECT_EQ(t.owner, 0);
  EXPECT_TRUE(t.endpoint);
}

// 13 and 56 already face the origin with the matching number and stay at angle 0. 25 would face it
// with its 2, so it gets a half turn and its pips read 5, 2.
INSTANTIATE_TEST_SUITE_P(
    Origin35, FirstNeighbour,
    ::testing::Values(NeighbourCase{R"({"0":"35","L":"31","R":"5"})", "13", -W / 2, 0, {1, kNoPip, 3, kNoPip}},
                      NeighbourCase{R"({"0":"35","L":"3","R":"56"})", "56", W / 2, 0, {5, kNoPip, 6, kNoPip}},
                      NeighbourCase{R"({"0":"35","L":"3","R":"52"})", "25", W / 2, 180, {5, kNoPip, 2, kNoPip}}));

TEST(BoardLayout, LoneDoubleStandsUprightAsSpinnerAndOrigin) {
  for (bool spinner4 : {false, true}) {
    const LaidOutBoard board = lay(R"({"0":"44","L":"4","R":"4","U":"4","D":"4","S":"44"})", spinner4);
    ASSERT_EQ(board.count, 1);
    const BoardTile& t = board.tiles[0];
    EXPECT_EQ(t.angle, 90);
    EXPECT_TRUE(t.spinner && t.origin && t.endpoint);
    // Without four open sides the spinner shows its number left and right only, although the
    // double itself stands upright.
    EXPECT_EQ(t.pips, spinner4 ? (std::array<int, 4>{4, 4, 4, 4}) : (std::array<int, 4>{4, kNoPip, 4, kNoPip}));
  }
}

TEST(BoardLayout, FirstTileUpStandsAboveTheSpinnerAndTheArmTurnsLeft) {
  const LaidOutBoard one = lay(R"({"0":"66","L":"6","R":"6","U":"65","D":"6","S":"66"})", true);
  const BoardTile& t = find(one, "56");
  EXPECT_DOUBLE_EQ(t.x, kArea.centreX);
  // The upright spinner and the upright tile each reach W/4 towards the other, which puts their
  // centres 100 apart.
  EXPECT_DOUBLE_EQ(kArea.centreY - t.y, W / 4 + W / 4);
  EXPECT_EQ(t.pips[kSlotDown], 6);
  EXPECT_EQ(t.pips[kSlotUp], 5);
  EXPECT_EQ(t.angle % 180, 90);
  // A first tile with nothing beyond it has no chain to swing.
  EXPECT_EQ(one.swings, 0);

  const LaidOutBoard two = lay(R"({"0":"66","L":"6","R":"6","U":"651","D":"6","S":"66"})", true);
  const BoardTile& first = find(two, "56");
  const BoardTile& second = find(two, "15");
  EXPECT_EQ(two.swings, 1);
  // It now runs left from the middle of the first tile's outer pip square.
  EXPECT_DOUBLE_EQ(second.y, first.y - W / 8);
  // The second tile stood W/2 above the first; the pivot is W/8 above it, so 3W/8 = 75 remains and
  // now points left.
  EXPECT_DOUBLE_EQ(second.x, first.x - 3 * W / 8);
  EXPECT_EQ(second.angle % 180, 0);
}

TEST(BoardLayout, DoubleInsideALineLiesCrosswise) {
  const LaidOutBoard board = lay(R"({"0":"55","L":"5","R":"5221","U":"5","D":"5","S":"55"})");
  const BoardTile& before = find(board, "25");
  const BoardTile& dbl = find(board, "22");
  const BoardTile& after = find(board, "12");
  // Half the tile's length plus half the double's width: 50 + 25 = 75.
  EXPECT_DOUBLE_EQ(dbl.x - before.x, W / 4 + W / 8);
  EXPECT_DOUBLE_EQ(after.x - dbl.x, W / 4 + W / 8);
  EXPECT_EQ(dbl.angle, 90);
  // The extra quarter turn also goes into `dir`, so it no longer gives the way the line runs,
  // which is 0 here.
  EXPECT_EQ(dbl.dir, 90);
  // The double has no pip on its right side, so this checks that its number is still used to turn
  // the next tile the right way round.
  EXPECT_EQ(after.pips[kSlotLeft], 2);
}

// The double 55 was played to the right of 35. Re-rooting makes 55 the centre and 35 the first
// tile of "L", so the origin is no longer at the room centre.
TEST(BoardLayout, FirstDoubleIsRerootedBeforeAnyTileIsMade) {
  const LaidOutBoard board = lay(R"({"0":"35","L":"3","R":"55"})");
  EXPECT_TRUE(board.rerooted);
  EXPECT_EQ(rules::Board_toText(board.record),
            rules::Board_toText(record(R"({"0":"35","L":"53","R":"5","U":"5","D":"5","S":"55"})")));
  // Stops the test here if no spinner was marked, since the index is used next.
  ASSERT_GE(board.spinner_ins, 0);
  const BoardTile& spinner = board.tiles[board.spinner_ins];
  EXPECT_EQ(spinner.dominoe.text(), "55");
  EXPECT_EQ(spinner.x, kArea.centreX);
  EXPECT_EQ(spinner.y, kArea.centreY);
  EXPECT_EQ(board.count, 2);
  EXPECT_TRUE(board.tiles[board.origin_ins].origin);
  EXPECT_EQ(board.tiles[board.origin_ins].line_key, LineKey::L);
}

TEST(BoardLayout, SpinnerWithoutFourSidesIsOpenOnlyWhileLOrRIsFree) {
  // "R" is still free in the first case. In the second only "U" and "D" are, and they count in the
  // third, where spinner4 is set.
  EXPECT_TRUE(lay(R"({"0":"55","L":"51","R":"5","U":"5","D":"5","S":"55"})").tiles[0].endpoint);
  EXPECT_FALSE(lay(R"({"0":"55","L":"51","R":"52","U":"5","D":"5","S":"55"})").tiles[0].endpoint);
  EXPECT_TRUE(lay(R"({"0":"55","L":"51","R":"52","U":"5","D":"5","S":"55"})", true).tiles[0].endpoint);
}

TEST(BoardLayout, SwingPutsTheNeighbourAgainstTheOuterPipSquare) {
  // There is no spinner, so the layout makes no bends of its own and the single swing counted is
  // the one made below.
  LaidOutBoard board = lay(R"({"0":"35","L":"3","R":"562"})");
  const BoardTile& turning = find(board, "56");
  // 56 lies at x = 1100, so the pivot is at 1125; 26 moves from x = 1200 to 75 above the pivot.
  const double pivotX = turning.x + W / 8;
  Dominoes_children_girate(board, indexOf(board, "56"));
  EXPECT_EQ(board.swings, 1);
  const BoardTile& swung = find(board, "26");
  EXPECT_DOUBLE_EQ(swung.x, pivotX);
  // Its centre was 3W/8 from the pivot; it now runs up from the pivot, its near end W/8 away.
  EXPECT_DOUBLE_EQ(turning.y - swung.y, 3 * W / 8);
  // It lay half turned (angle 180) to face 56 with its 6; a quarter turn more.
  EXPECT_EQ(swung.angle, 270);
  EXPECT_EQ(swung.dir, 90);
}

// A long "R" arm: spinner 00 (its right edge W/8 from the centre), then 01 12 23 34 45 56 06 02, each W/2 long.
TEST(BoardLayout, LongArmTurnsBeforeLeavingTheAreaThenThreeTilesLater) {
  // The arm's centres lie at 1075, 1175, 1275 and 1375, so 34 is the first past 1350. Its outer
  // end is at 1425, within 1500.
  const LayoutArea narrow{W, 1000, 800, 500, 1500};
  const LaidOutBoard board = lay(R"({"0":"00","L":"0","R":"012345602","U":"0","D":"0","S":"00"})", false, narrow);
  EXPECT_EQ(board.swings, 2);
  // 34 is the first tile right of 1500 - 3W/4: the chain beyond it turns up, and 34's outer end
  // stays inside the area.
  const BoardTile& t23 = find(board, "23");
  const BoardTile& t34 = find(board, "34");
  EXPECT_DOUBLE_EQ(narrow.turnRight(), 1350);
  EXPECT_LT(t23.x, narrow.turnRight());
  EXPECT_GT(t34.x, narrow.turnRight());
  EXPECT_LE(t34.x + W / 4, narrow.bboxRight);
  // The turned chain stands above the pivot at x = 1400, with 45 at y = 725.
  const BoardTile& t45 = find(board, "45");
  EXPECT_DOUBLE_EQ(t45.x, t34.x + W / 8);
  EXPECT_DOUBLE_EQ(t45.y, t34.y - 3 * W / 8);
  // The third tile after it (06) turns the rest to the left.
  const BoardTile& t06 = find(board, "06");
  // Counting 45, 56, 06 after the first bend makes 06 the third. It stands at y = 525 and its
  // pivot at 500, so 02 lands at x = 1325, y = 500.
  const BoardTile& t02 = find(board, "02");
  EXPECT_DOUBLE_EQ(t06.x, t45.x);
  EXPECT_DOUBLE_EQ(t02.y, t06.y - W / 8);
  EXPECT_DOUBLE_EQ(t02.x, t06.x - 3 * W / 8);
}

TEST(BoardLayout, DoubleBeyondTheMarginDoesNotTurnTheLine) {
  const LayoutArea narrow{W, 1000, 800, 700, 1350};
  // R: 01 12 22 23 34 44; 22 is the first past 1200, but a double; 23 turns the line.
  const LaidOutBoard board = lay(R"({"0":"00","L":"0","R":"0122344","U":"0","D":"0","S":"00"})", false, narrow);
  // 22 is centred at 1250, past 1200, and 23 at 1325. 34 then swings up about x = 1350, while 22
  // and 23 stay in the row.
  const BoardTile& dbl = find(board, "22");
  EXPECT_GT(dbl.x, narrow.turnRight());
  const BoardTile& t23 = find(board, "23");
  const BoardTile& t34 = find(board, "34");
  EXPECT_DOUBLE_EQ(t23.y, kArea.centreY);
  EXPECT_LT(t34.y, t23.y);
  EXPECT_DOUBLE_EQ(dbl.y, kArea.centreY);
  // 44 is the last tile, just two steps after the bend, so a second bend is not reached.
  EXPECT_EQ(board.swings, 1);
}

// "L" reads 65, 53 outward from the spinner 66, so the origin 35 is the outer tile of that line
// and an open end, and 56 in between is not.
TEST(BoardLayout, MarksFollowTheRecord) {
  const LaidOutBoard board = lay(R"({"0":"35","L":"653","R":"61","U":"6","D":"6","S":"66"})");
  EXPECT_TRUE(board.tiles[board.spinner_ins].spinner);
  EXPECT_EQ(board.tiles[board.spinner_ins].line_key, std::nullopt);
  EXPECT_EQ(find(board, "35").line_key, LineKey::L);
  EXPECT_TRUE(find(board, "35").origin);
  EXPECT_TRUE(find(board, "35").endpoint);
  EXPECT_FALSE(find(board, "56").endpoint);
  EXPECT_TRUE(find(board, "16").endpoint);
  // Both "L" and "R" are taken, and the free "U" and "D" don't count without spinner4.
  EXPECT_FALSE(board.tiles[board.spinner_ins].endpoint);
  EXPECT_EQ(find(board, "56").child, board.origin_ins);
}

// A quarter turn counterclockwise moves each slot's value to the slot before it, and pips and
// distances must move together. Angle and `dir` wrap, so a quarter back from 0 gives 270.
TEST(BoardTurns, QuarterAndHalfTurns) {
  BoardTile t;
  t.pips = {1, 2, 3, 4};
  t.distances = {10, 20, 30, 40};
  Dominoes_90plus(t);
  EXPECT_EQ(t.pips, (std::array<int, 4>{2, 3, 4, 1}));
  EXPECT_EQ(t.angle, 90);
  EXPECT_EQ(t.dir, 90);
  Dominoes_90less(t);
  EXPECT_EQ(t.pips, (std::array<int, 4>{1, 2, 3, 4}));
  EXPECT_EQ(t.distances, (std::array<double, 4>{10, 20, 30, 40}));
  EXPECT_EQ(t.angle, 0);
  Dominoes_90less(t);
  EXPECT_EQ(t.angle, 270);
  EXPECT_EQ(t.dir, 270);
  Dominoes_90plus(t);
  Dominoes_180(t);
  EXPECT_EQ(t.pips, (std::array<int, 4>{3, 4, 1, 2}));
  EXPECT_EQ(t.angle, 180);
  // A half turn leaves `dir` alone: it swaps the ends of the tile, not the way its line runs.
  // Dominoes_createUnit relies on this when it turns a tile to match its neighbour, and later
  // swings take their pivot from `dir`.
  EXPECT_EQ(t.dir, 0);
}

}  // namespace
}  // namespace qv::table
