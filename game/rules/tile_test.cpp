/*
 * Pins down the numbering of the tiles, their text form, their pips and the clamping of values out
 * of range. Index and text are checked in both directions against a written-out table, so a change
 * in the order of the set shows up here.
 */
#include "game/rules/tile.h"

#include <gtest/gtest.h>

namespace qv::rules {
namespace {

TEST(Tile, CanonicalOrderIsTheFaceFrameOrder) {
  const char* const kOrder[kTileCount] = {"00", "01", "02", "03", "04", "05", "06", "11", "12", "13",
                                          "14", "15", "16", "22", "23", "24", "25", "26", "33", "34",
                                          "35", "36", "44", "45", "46", "55", "56", "66"};
  const auto full = Dominoes_list_full();
  for (int i = 0; i < kTileCount; ++i) {
    EXPECT_EQ(full[i].text(), kOrder[i]);
    EXPECT_EQ(Dominoe_getImageIndex(kOrder[i]), i);
  }
}

TEST(Tile, ImageIndexOfTextsThatAreNoTile) {
  // "53" has the larger pip first, "7", "" and "077" have the wrong length, and the others hold a
  // character outside '0' to '6'.
  for (const char* text : {"53", "7", "", "077", "6a", "x0", "-1", "0 "}) {
    EXPECT_EQ(Dominoe_getImageIndex(text), -1) << text;
  }
}

TEST(Tile, PipsOfTiles) {
  struct Case {
    const char* text;
    int lo, hi;
    bool isDouble;
    int total;
  };
  for (const Case& c : {Case{"00", 0, 0, true, 0}, Case{"35", 3, 5, false, 8}, Case{"66", 6, 6, true, 12},
                        Case{"06", 0, 6, false, 6}}) {
    const Tile t = *Tile::fromText(c.text);
    EXPECT_EQ(Dominoe_getMinPips(t), c.lo) << c.text;
    EXPECT_EQ(Dominoe_getMaxPips(t), c.hi) << c.text;
    EXPECT_EQ(Dominoe_isDouble(t), c.isDouble) << c.text;
    EXPECT_EQ(t.pipTotal(), c.total) << c.text;
    // Going through all seven pips also proves that the tile denies the ones it does not show.
    for (int p = 0; p < kPipCount; ++p) {
      EXPECT_EQ(Dominoe_containPip(t, static_cast<Pip>(p)), p == c.lo || p == c.hi) << c.text << " " << p;
    }
  }
}

TEST(Tile, BuildFromTwoPipsPutsTheSmallerFirst) {
  EXPECT_EQ(Dominoes_buildFrom2Pips(5, 3).text(), "35");
  EXPECT_EQ(Dominoes_buildFrom2Pips(3, 5).text(), "35");
  EXPECT_EQ(Dominoes_buildFrom2Pips(4, 4).text(), "44");
}

TEST(Tile, OutOfRangeValuesStayInsideTheSet) {
  EXPECT_EQ(Tile::fromIndex(-5).text(), "00");
  EXPECT_EQ(Tile::fromIndex(99).text(), "66");
  // 9 is clamped to 6 and -3 to 0, and the pair is then looked up in either order, giving "06".
  EXPECT_EQ(Tile::fromPips(9, -3).text(), "06");
}

}  // namespace
}  // namespace qv::rules
