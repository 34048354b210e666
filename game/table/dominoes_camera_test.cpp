// The table camera frames the chain in the table area: a smallest box on a short board, every tile
// inside the area on a long one, and a glide that closes a tenth of the distance per frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/sim/full_board.h"
#include "game/testing/table_test_support.h"
#include "game/ui/popup.h"
#include "game/ui/view_scaler.h"

namespace qv::game::testing {
namespace {

const rules::TileList kHandA = tiles({"12", "34", "05", "16", "22", "46", "03"});
const rules::TileList kHandB = tiles({"01", "02", "04", "06", "11", "13", "14"});

Dominoes_camera& cameraOf(TableGame& t) {
  Ref<Dominoes_camera> camera = t.game().world().find<Dominoes_camera>();
  EXPECT_TRUE(camera.exists());
  return *camera;
}

Rect tableAreaOf(TableGame& t) { return t.controller().tableArea(); }

// The room box, in GUI coordinates of the settled view.
Rect onGui(double left, double top, double right, double bottom) {
  return {X_toGUI(left), Y_toGUI(top), X_toGUI(right) - X_toGUI(left), Y_toGUI(bottom) - Y_toGUI(top)};
}

// The box lies inside the table area and touches both of its sides in one direction: as large as
// it fits.
void expectFillsTheArea(const Rect& box, const Rect& area) {
  constexpr double kPixel = 1;
  EXPECT_GE(box.x, area.x - kPixel);
  EXPECT_GE(box.y, area.y - kPixel);
  EXPECT_LE(box.x + box.w, area.x + area.w + kPixel);
  EXPECT_LE(box.y + box.h, area.y + area.h + kPixel);
  const bool fillsAcross = std::abs(box.w - area.w) < kPixel;
  const bool fillsDown = std::abs(box.h - area.h) < kPixel;
  EXPECT_TRUE(fillsAcross || fillsDown) << box.w << " x " << box.h << " in " << area.w << " x " << area.h;
  EXPECT_NEAR(box.x + box.w / 2, area.x + area.w / 2, kPixel);
  EXPECT_NEAR(box.y + box.h / 2, area.y + area.h / 2, kPixel);
}

TEST(DominoesCamera, EmptyBoardShowsTheSmallestBoxFillingTheTableArea) {
  TableGame t;
  t.open(tableMatch(rules::Rules::Draw, "{}", {kHandA, kHandB}));
  // The GUI layer took the whole room's view when the camera was made.
  EXPECT_DOUBLE_EQ(t.game().canvas().guiWidth(), 720);
  EXPECT_DOUBLE_EQ(t.game().canvas().guiHeight(), 1280);
  t.settle();
  const double half = Dominoes_camera::kSmallest / 2;
  expectFillsTheArea(onGui(360 - half, 640 - half, 360 + half, 640 + half), tableAreaOf(t));
  // The view keeps the display's proportions (450 x 800) and the GUI layer its size.
  EXPECT_NEAR(ViewScaler_getWidth() / ViewScaler_getHeight(), 450.0 / 800.0, 1e-6);
  EXPECT_DOUBLE_EQ(t.game().canvas().guiWidth(), 720);
}

TEST(DominoesCamera, ALoneTileGivesTheEmptyBoardsView) {
  TableGame empty;
  empty.open(tableMatch(rules::Rules::Draw, "{}", {kHandA, kHandB}));
  empty.settle();
  const Rect emptyView = empty.game().canvas().view();
  TableGame t;
  t.open(tableMatch(rules::Rules::Draw, R"({"0":"35","L":"3","R":"5"})", {kHandA, kHandB}));
  t.settle();
  const Rect view = t.game().canvas().view();
  EXPECT_NEAR(view.x, emptyView.x, 0.5);
  EXPECT_NEAR(view.y, emptyView.y, 0.5);
  EXPECT_NEAR(view.w, emptyView.w, 0.5);
  // Closer than the whole room: a short chain is shown large.
  EXPECT_LT(view.w, 720 * 0.75);
}

// Every tile of a whole set lies inside the table area, the chain as large as the area allows, and
// a tile stays large enough at the default window for its pips to read.
TEST(DominoesCamera, TheWholeSetFillsTheTableArea) {
  TableGame t;
  rules::MatchState state = tableMatch(rules::Rules::AllFives, "{}", {{}, {}, {}, {}});
  state.match = sim::SelfPlay_fullBoard();
  t.open(state);
  t.game().world().destroyAll<Popup>();
  t.settle();
  double left = 360, right = 360, top = 640, bottom = 640;
  t.game().world().each<Dominoe_game>([&](Dominoe_game& g) {
    left = std::min(left, g.x);
    right = std::max(right, g.x);
    top = std::min(top, g.y);
    bottom = std::max(bottom, g.y);
  });
  const double margin = Dominoes_camera::kMargin / 2;
  const Rect area = tableAreaOf(t);
  expectFillsTheArea(onGui(left - margin, top - margin, right + margin, bottom + margin), area);
  t.game().world().each<Dominoe_game>([&](Dominoe_game& g) {
    const Rect box = onGui(g.x - g.boundingBox().w / 2, g.y - g.boundingBox().h / 2, g.x + g.boundingBox().w / 2,
                           g.y + g.boundingBox().h / 2);
    EXPECT_GE(box.x, area.x) << g.dominoe.text();
    EXPECT_LE(box.x + box.w, area.x + area.w) << g.dominoe.text();
  });
  // A tile (100 room pixels long) in window pixels of the 450-wide default window: four seats leave
  // the smallest area, and all 28 tiles still show at a third of a finger's width or more.
  const double tileOnWindow = 100 / ViewScaler_getWidth() * t.game().canvas().windowWidth();
  EXPECT_GE(tileOnWindow, 32);
}

// A table opens already framed: signs placed in its first frames measure the tiles and the start
// marker where they stay, and the player sees no zoom from the whole room.
TEST(DominoesCamera, TheTableOpensFramedWithoutAGlide) {
  for (const char* record : {"{}", R"({"0":"35","L":"3","R":"5"})"}) {
    TableGame t;
    t.open(tableMatch(rules::Rules::Draw, record, {kHandA, kHandB}));
    t.frames(2);
    const Rect opening = t.game().canvas().view();
    EXPECT_FALSE(cameraOf(t).moving) << record;
    t.settle();
    const Rect settled = t.game().canvas().view();
    EXPECT_NEAR(opening.x, settled.x, 0.5) << record;
    EXPECT_NEAR(opening.y, settled.y, 0.5) << record;
    EXPECT_NEAR(opening.w, settled.w, 0.5) << record;
  }
}

// A target 300 room pixels to the right is within 3 pixels after 44 frames, not after 43.
TEST(DominoesCamera, GlidesATenthOfTheWayPerFrame) {
  TableGame t;
  t.open(tableMatch(rules::Rules::Draw, "{}", {kHandA, kHandB}));
  t.settle();
  Dominoes_camera& camera = cameraOf(t);
  const double start = ViewScaler_getX();
  camera.cam_x = start + 300;
  camera.moving = true;
  t.frames(43);
  EXPECT_GT(camera.cam_x - ViewScaler_getX(), 3);
  t.frames(1);
  EXPECT_LE(camera.cam_x - ViewScaler_getX(), 3);
}

// A window of other proportions sizes the GUI layer anew, so the zone the camera asks for has the
// window's proportions and is shown unwidened; the glide still arrives and stops.
TEST(DominoesCamera, ComesToRestInAWindowOfOtherProportions) {
  TableGame t;
  t.open(tableMatch(rules::Rules::Draw, "{}", {kHandA, kHandB}));
  t.settle();
  t.game().canvas().resizeWindow(900, 700);
  t.frames(2);
  Dominoes_camera& camera = cameraOf(t);
  EXPECT_NEAR(camera.cam_w / camera.cam_h, 900.0 / 700.0, 1e-9);
  EXPECT_NEAR(ViewScaler_getWidth(), camera.cam_w, 1e-6);
  camera.cam_x = ViewScaler_getX() + 300;
  camera.moving = true;
  t.frames(120);
  EXPECT_FALSE(camera.moving);
  EXPECT_DOUBLE_EQ(ViewScaler_getX(), camera.cam_x);
}

}  // namespace
}  // namespace qv::game::testing
