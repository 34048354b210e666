// The table camera frames the chain: the smallest view on a short board, every tile in view on a long
// one, and a glide that closes a tenth of the distance per frame.

#include <gtest/gtest.h>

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

TEST(DominoesCamera, EmptyBoardSettlesOnTheSmallestView) {
  TableGame t;
  t.open(tableMatch(rules::Rules::Draw, "{}", {kHandA, kHandB}));
  // The GUI layer took the whole room's view when the camera was made.
  EXPECT_DOUBLE_EQ(t.game().canvas().guiWidth(), 720);
  EXPECT_DOUBLE_EQ(t.game().canvas().guiHeight(), 1280);
  t.settle();
  const Dominoes_camera& camera = cameraOf(t);
  EXPECT_DOUBLE_EQ(camera.cam_w, 500);
  EXPECT_DOUBLE_EQ(camera.cam_h, 500);
  EXPECT_NEAR(ViewScaler_getCenter(), 360, 0.5);
  EXPECT_NEAR(ViewScaler_getMiddle(), 0.9 * 640, 0.5);
  // 760 x 760 widened to the display's proportion (450 x 800): taller, never narrower.
  EXPECT_NEAR(ViewScaler_getWidth(), 760, 0.5);
  EXPECT_NEAR(ViewScaler_getHeight(), 760 / (450.0 / 800.0), 0.5);
  // The GUI layer keeps its size while the view zooms.
  EXPECT_DOUBLE_EQ(t.game().canvas().guiWidth(), 720);
}

TEST(DominoesCamera, ALoneTileGivesTheEmptyBoardsView) {
  TableGame t;
  t.open(tableMatch(rules::Rules::Draw, R"({"0":"35","L":"3","R":"5"})", {kHandA, kHandB}));
  t.settle();
  EXPECT_NEAR(ViewScaler_getCenter(), 360, 0.5);
  EXPECT_NEAR(ViewScaler_getMiddle(), 0.9 * 640, 0.5);
  EXPECT_NEAR(ViewScaler_getWidth(), 760, 0.5);
}

TEST(DominoesCamera, TheWholeSetIsInView) {
  TableGame t;
  rules::MatchState state = tableMatch(rules::Rules::AllFives, "{}", {{}, {}, {}, {}});
  state.match = sim::SelfPlay_fullBoard();
  t.open(state);
  t.game().world().destroyAll<Popup>();
  t.settle();
  const Dominoes_camera& camera = cameraOf(t);
  double left = 360, right = 360, top = 640, bottom = 640;
  t.game().world().each<Dominoe_game>([&](Dominoe_game& g) {
    left = std::min(left, g.x);
    right = std::max(right, g.x);
    top = std::min(top, g.y);
    bottom = std::max(bottom, g.y);
    EXPECT_GT(g.x, ViewScaler_getLeft());
    EXPECT_LT(g.x, ViewScaler_getRight());
    EXPECT_GT(g.y, ViewScaler_getTop());
    EXPECT_LT(g.y, ViewScaler_getBottom());
  });
  EXPECT_DOUBLE_EQ(camera.cam_w, right - left + 500);
  EXPECT_DOUBLE_EQ(camera.cam_h, bottom - top + 500);
  EXPECT_DOUBLE_EQ(camera.cam_x, (left + right) / 2);
  EXPECT_DOUBLE_EQ(camera.cam_y, 0.9 * (top + bottom) / 2);
  EXPECT_GT(camera.cam_w, 760);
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

}  // namespace
}  // namespace qv::game::testing
