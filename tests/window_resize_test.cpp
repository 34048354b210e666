// A window resized during a match: the table keeps its proportions (the view takes the window's,
// the GUI layer is scaled evenly) and a hand tile dragged onto the table still lands where the
// finger lets it go.

#include <gtest/gtest.h>

#include <string>

#include "game/testing/table_test_support.h"

namespace qv::game::testing {
namespace {

// Origin 34 with 23 on "L" (open 2) and 14 on "R" (open 1): tile 12 fits both ends, so only the
// place of the release decides where it goes.
rules::MatchState twoEndedMatch() {
  return tableMatch(rules::Rules::Draw, R"({"0":"34","L":"32","R":"41"})",
                    {tiles({"12", "66"}), tiles({"55", "45", "02", "03", "56", "26", "46", "00", "01"})});
}

struct Shape {
  const char* name;
  int width, height;
};

class ResizedTable : public ::testing::TestWithParam<Shape> {};

TEST_P(ResizedTable, KeepsTheProportionsAndADragStillLands) {
  const Shape& shape = GetParam();
  TableGame t;
  t.open(twoEndedMatch());
  ASSERT_TRUE(t.untilLocalTurn());
  t.settle();

  // As the window's size event does; the view follows within a frame.
  t.game().canvas().resizeWindow(shape.width, shape.height);
  t.frames(1);
  Canvas& canvas = t.game().canvas();
  EXPECT_NEAR(canvas.view().w / canvas.view().h, static_cast<double>(shape.width) / shape.height, 1e-6);
  // The hand, on the GUI layer, shows whole inside the window.
  Dominoe_hand* held = t.handTile("12");
  ASSERT_NE(held, nullptr);
  for (double x : {held->x - 30, held->x + 30}) {
    EXPECT_GE(canvas.guiToWindowX(x), 0) << shape.name;
    EXPECT_LE(canvas.guiToWindowX(x), shape.width) << shape.name;
  }
  EXPECT_LE(canvas.guiToWindowY(held->y), shape.height) << shape.name;

  // Let go just by the right end: the tile goes there, not to the left end.
  Dominoe_game* right = t.boardTile("14");
  ASSERT_NE(right, nullptr);
  t.dragTile("12", t.fingerFor(right->x + 10, right->y - 10));
  const rules::Board& after = t.controller().state.match;
  ASSERT_TRUE(after.has(rules::LineKey::R)) << shape.name;
  EXPECT_EQ(after.line(rules::LineKey::R).lastTile(), tile("12")) << shape.name << ": " << rules::Board_toText(after);
  EXPECT_FALSE(t.controller().state.seats[0].hand.contains(tile("12")));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ResizedTable,
                         ::testing::Values(Shape{"Landscape", 900, 700}, Shape{"Tall", 450, 1000},
                                           Shape{"Square", 700, 700}, Shape{"Wide", 1280, 720}),
                         [](const ::testing::TestParamInfo<Shape>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qv::game::testing
