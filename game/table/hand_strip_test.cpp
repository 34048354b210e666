// The hand strip: upright tiles side by side along the bottom of the GUI layer, centred, scaled down
// when the hand does not fit, closing up when a tile is played.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/table/dominoes_hand.h"
#include "game/testing/table_test_support.h"
#include "game/ui/list_scaler.h"

namespace qv::game::testing {
namespace {

// Reads the strip's own list rather than the world's entities, so the order and membership checked
// are those of the layout. The result is empty when there is no strip.
std::vector<Dominoe_hand*> stripTiles(TableGame& t) {
  std::vector<Dominoe_hand*> out;
  if (Ref<ListScaler> strip = Dominoes_hand_strip()) {
    for (const Ref<Entity>& e : strip->list) {
      if (auto* h = dynamic_cast<Dominoe_hand*>(e.get())) out.push_back(h);
    }
  }
  (void)t;
  return out;
}

// The tiles stand in hand order, evenly spaced by the tile's height plus the gap, centred.
void expectEvenRow(const std::vector<Dominoe_hand*>& row, double scale) {
  // Guards the front() and back() calls below, which are undefined on an empty row. A failure here
  // leaves only this helper, not the calling test.
  ASSERT_FALSE(row.empty());
  for (const Dominoe_hand* h : row) {
    // The expected numbers assume a GUI layer of 720 by 1280, which puts the row's centre at 360
    // and its y at 1030.
    EXPECT_DOUBLE_EQ(h->y, 1280 - 250);
    EXPECT_DOUBLE_EQ(h->xscale, scale);
    EXPECT_EQ(h->angle, 90);
  }
  // The gap scales with the tiles: at scale 0.5 neighbours stand 55 pixels apart, not 60.
  for (std::size_t i = 1; i < row.size(); ++i) EXPECT_NEAR(row[i]->x - row[i - 1]->x, (100 + 10) * scale, 1e-9);
  EXPECT_NEAR((row.front()->x + row.back()->x) / 2, 360, 1e-9);
  const Rect first = row.front()->boundingBox();
  const Rect last = row.back()->boundingBox();
  EXPECT_GE(first.x, 0);
  EXPECT_LE(last.x + last.w, 720);
  // Upright: taller than wide.
  EXPECT_GT(first.h, first.w);
}

// Seven tiles with eight gaps take 780 pixels at scale 1 and 390 at 0.5. The width alone would
// allow about 0.92, so this checks that a short hand stays at the normal half size.
TEST(HandStrip, SevenTilesAtHalfSizeInHandOrder) {
  TableGame t;
  t.open(tableMatch(rules::Rules::Draw, R"({"0":"35","L":"3","R":"5"})",
                    {tiles({"12", "34", "05", "16", "22", "46", "03"}), tiles({"01", "02", "04", "06", "11", "13", "14"})}));
  const auto row = stripTiles(t);
  ASSERT_EQ(row.size(), 7u);
  const std::vector<std::string> order{"12", "34", "05", "16", "22", "46", "03"};
  for (std::size_t i = 0; i < row.size(); ++i) EXPECT_EQ(row[i]->dominoe.text(), order[i]);
  expectEvenRow(row, 0.5);
  for (const Dominoe_hand* h : row) EXPECT_EQ(h->myUid, kLocalId);
}

// At half size this row would need 830 pixels, more than the 720 there are, so here the width
// decides and the scale falls to about 0.43.
TEST(HandStrip, ALongHandShrinksToTheWidth) {
  TableGame t;
  t.open(tableMatch(rules::Rules::Draw, R"({"0":"66","S":"66","L":"6","R":"6","U":"6","D":"6"})",
                    {tiles({"00", "01", "02", "03", "04", "05", "11", "12", "13", "14", "15", "22", "23", "24", "25"}),
                     tiles({"33", "34", "35", "44", "45", "55", "06"})}));
  const auto row = stripTiles(t);
  ASSERT_EQ(row.size(), 15u);
  // 15 tiles and 16 gaps: 1660 pixels at scale 1 fitted into 720.
  expectEvenRow(row, 720.0 / 1660.0);
}

// The gap closes in the frame of the play, not in a slide after it.
TEST(HandStrip, PlayedTileLeavesAndTheRestCloseUpAtOnce) {
  TableGame t;
  t.open(tableMatch(rules::Rules::Draw, R"({"0":"35","L":"3","R":"5"})",
                    {tiles({"12", "34", "05", "16", "22", "46", "03"}), tiles({"01", "02", "04", "06", "11", "13", "14"})}));
  ASSERT_TRUE(t.untilLocalTurn());
  t.settle();
  const Dominoe_game* origin = t.boardTile("35");
  // Tile 34 fits only the 3 end of the origin, so the drop has a single line to go to.
  t.dragTile("34", t.fingerFor(origin->x - 50, origin->y));
  ASSERT_EQ(t.handTile("34"), nullptr);
  // Read straight after the drag with no settle() in between: tiles still sliding would fail the
  // spacing check.
  const auto row = stripTiles(t);
  ASSERT_EQ(row.size(), 6u);
  expectEvenRow(row, 0.5);
  EXPECT_EQ(row[1]->dominoe.text(), "05");
}

TEST(HandStrip, ANewDealRebuildsTheStrip) {
  TableGame t;
  t.open(tableMatch(rules::Rules::Draw, R"({"0":"35","L":"3","R":"5"})",
                    {tiles({"12", "34", "05", "16", "22", "46", "03"}), tiles({"01", "02", "04", "06", "11", "13", "14"})}));
  // Keeping this reference lets the test tell an untouched strip from a rebuilt one that merely
  // looks the same.
  const Ref<ListScaler> first = Dominoes_hand_strip();
  ASSERT_TRUE(first.exists());
  // The local hand is unchanged and only the board and the other seat differ, so receiving this
  // state must keep the same strip object.
  rules::MatchState next = tableMatch(rules::Rules::Draw, R"({"0":"35","L":"3","R":"56"})",
                                      {tiles({"12", "34", "05", "16", "22", "46", "03"}), tiles({"01", "02", "04", "06", "11", "13"})});
  ASSERT_TRUE(t.controller().Dominoes_recv(rules::Dominoe_getGame(next)));
  EXPECT_TRUE(Dominoes_hand_strip() == first);
  // An empty board with a different hand is a new deal, which must replace the strip.
  rules::MatchState deal = tableMatch(rules::Rules::Draw, "{}",
                                      {tiles({"00", "11", "22", "33", "44", "55", "66"}), tiles({"01", "02", "04", "06", "13", "14", "16"})});
  ASSERT_TRUE(t.controller().Dominoes_recv(rules::Dominoe_getGame(deal)));
  t.game().step();
  EXPECT_FALSE(first.exists());
  const auto row = stripTiles(t);
  ASSERT_EQ(row.size(), 7u);
  EXPECT_EQ(row[0]->dominoe.text(), "00");
  // Counts the world's tiles, not the strip's, so old tiles left behind by the rebuild would show
  // up as more than 7.
  EXPECT_EQ(t.game().world().count<Dominoe_hand>(), 7);
}

}  // namespace
}  // namespace qv::game::testing
