// The rows of a score sheet: for every number of seats and every hand length the parts of a row
// keep apart, stay inside the panel, and the tiles stay large enough to read their pips.

#include <gtest/gtest.h>

#include "game/match/score_sheet_layout.h"

namespace qv::game {
namespace {

bool meets(const Rect& a, const Rect& b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }

bool inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - 1e-9 && inner.y >= outer.y - 1e-9 && inner.x + inner.w <= outer.x + outer.w + 1e-9 &&
         inner.y + inner.h <= outer.y + outer.h + 1e-9;
}

struct SheetCase {
  int rows;
  int tiles;
};

class SheetRows : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SheetRows, KeepTheirPartsApartAndInsideThePanel) {
  const ScoreSheetLayout sheet(360, 640, 635, GetParam().rows, 200, 100);
  EXPECT_DOUBLE_EQ(sheet.panel.h, ScoreSheetLayout::height(GetParam().rows));
  EXPECT_GT(sheet.titleY, sheet.panel.y);
  for (int i = 0; i < GetParam().rows; ++i) {
    const ScoreSheetRow row = sheet.row(i, GetParam().tiles);
    EXPECT_TRUE(inside(row.band, sheet.panel)) << "row " << i;
    EXPECT_LT(sheet.titleY, row.band.y) << "the title stands above the rows";
    const Rect tiles = row.tilesBox(GetParam().tiles, 200, 100);
    EXPECT_TRUE(inside(row.badgeBox(), row.band)) << "row " << i;
    EXPECT_TRUE(inside(tiles, row.band)) << "row " << i;
    EXPECT_FALSE(meets(tiles, row.badgeBox())) << "row " << i;
    EXPECT_LE(tiles.x + tiles.w, sheet.tilesRight + 1e-9) << "the tiles keep out of the score column";
    EXPECT_GT(row.scoreX, sheet.tilesRight);
    EXPECT_LT(row.nameY, tiles.y) << "the nickname stands above the tiles";
    EXPECT_GE(row.tileScale, ScoreSheetLayout::kMinTileScale);
    // Seven tiles, a full hand, show side by side without overlapping.
    if (GetParam().tiles <= 7) {
      EXPECT_GE(row.tileStep, 100 * row.tileScale) << "row " << i;
    }
    if (i > 0) {
      EXPECT_FALSE(meets(row.band, sheet.row(i - 1, GetParam().tiles).band));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetRows,
                         ::testing::Values(SheetCase{2, 0}, SheetCase{2, 1}, SheetCase{2, 7}, SheetCase{2, 21},
                                           SheetCase{3, 9}, SheetCase{4, 7}, SheetCase{4, 14}));

// A short hand gets the largest tiles; a long one shrinks until it fits, never below the least.
TEST(SheetTiles, ShrinkOnlyForALongHand) {
  const ScoreSheetLayout sheet(360, 640, 635, 2, 200, 100);
  const double one = sheet.row(0, 1).tileScale;
  EXPECT_DOUBLE_EQ(sheet.row(0, 5).tileScale, one);
  EXPECT_LT(sheet.row(0, 12).tileScale, one);
  EXPECT_DOUBLE_EQ(sheet.row(0, 28).tileScale, ScoreSheetLayout::kMinTileScale);
}

}  // namespace
}  // namespace qv::game
