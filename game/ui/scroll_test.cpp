/*
 * Checks list layout, movement, taps, buttons, groups, sliders, nesting and clipping by running
 * scripted pointer input through a test game. The fixture opens a 450 by 800 screen and builds
 * lists of rows 110 high with a gap of 3, so neighbouring rows start 113 apart. Many tests look at
 * two values: the position asked for, which changes at once, and the shown one, which catches up
 * as frames run. The last test compares pixels instead, read back from a saved screenshot.
 */
#include "game/ui/scroll.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/io/data_folder.h"
#include "game/ui/scroll_buttons.h"
#include "game/ui/scroll_parallel.h"
#include "game/ui/scroll_slider.h"
#include "game/testing/test_game.h"

namespace qv::game {
namespace {

using testing::TestGame;

// A row that notes, each time the finger is lifted, whether the press counted as a tap.
class TapProbe : public Scroll_holder_GUI {
 public:
  std::vector<bool> taps;
  void step() override {
    Scroll_holder_GUI::step();
    // A release is noted in the frame it happens, so one drag adds one entry.
    if (game().input().pointer().released) taps.push_back(Scroll_isValidClick_GUI(*this));
  }
};

class ScrollTest : public ::testing::Test {
 protected:
  void SetUp() override { g.openScreen("list", 450, 800); }

  template <class Item = Scroll_holder_GUI>
  std::vector<Ref<Scroll_parent>> items(int count) {
    std::vector<Ref<Scroll_parent>> list;
    for (int i = 0; i < count; ++i) list.push_back(g->create<Item>(0, 0));
    return list;
  }

  // The window spans x 50 to 350 and, by default, y 100 to 700, so drags at x 200 start inside it.
  Ref<Scroll_GUI> makeList(int count, double windowH = 600) {
    return Scroll_create_GUI(50, 100, 0, 300, windowH, items(count), "V", 110, 3);
  }

  // A straight drag along y, one point a frame.
  void dragY(double x, double fromY, double toY, int moves) {
    std::vector<InputScript::Point> path;
    for (int i = 0; i <= moves; ++i) path.push_back({x, fromY + (toY - fromY) * i / moves});
    g->script().drag(path);
    // The path has moves + 1 points; the extra frame lets the release be seen.
    g.frames(moves + 2);
  }

  TestGame g;
};

TEST_F(ScrollTest, LayoutOfEightItemsAndClampingOfALongDrag) {
  auto s = makeList(8);
  // Eight rows take 113 x 8 - 3 = 901, with no gap after the last; a window of 600 leaves 301 to
  // move.
  EXPECT_DOUBLE_EQ(Scroll_getStep(*s), 113);
  EXPECT_DOUBLE_EQ(Scroll_getLenght(*s), 901);
  EXPECT_DOUBLE_EQ(Scroll_getLenghtMove(*s), 301);
  const auto& list = Scroll_getList(*s);
  for (int i = 0; i < 8; ++i) {
    EXPECT_DOUBLE_EQ(list[i]->y, 100 + 113 * i) << i;
    EXPECT_DOUBLE_EQ(list[i]->x, 50) << i;
    EXPECT_EQ(list[i]->ind, i);
    EXPECT_TRUE(list[i]->owner == s);
    EXPECT_LT(list[i]->depth, s->depth);
  }
  // The finger travels 500 up, past the 301 available, so the position stops at the end.
  dragY(200, 600, 100, 10);
  EXPECT_DOUBLE_EQ(Scroll_getPos(*s), 301);
  EXPECT_DOUBLE_EQ(Scroll_getPorcent(*s), 100);
}

TEST_F(ScrollTest, AListShorterThanItsWindowCannotMove) {
  auto s = makeList(3);
  // Three rows take 113 x 3 - 3 = 336, which is 264 less than the window. With a negative range,
  // dragging and both kinds of move must leave the list at 0.
  EXPECT_LT(Scroll_getLenghtMove(*s), 0);
  dragY(200, 600, 100, 10);
  EXPECT_DOUBLE_EQ(Scroll_getPos(*s), 0);
  Scroll_moveToPorcent(*s, 100);
  EXPECT_DOUBLE_EQ(Scroll_getPos(*s), 0);
  Scroll_moveToPixels(*s, -50);
  EXPECT_DOUBLE_EQ(Scroll_getPos(*s), 0);
  EXPECT_DOUBLE_EQ(Scroll_getPorcent(*s), 0);
}

TEST_F(ScrollTest, MovingByPercentAndByPixels) {
  // 113 x 8 - 3 - 501 leaves 400 to move.
  auto s = makeList(8, 501);
  ASSERT_DOUBLE_EQ(Scroll_getLenghtMove(*s), 400);
  struct Case {
    double percent;
    double pixels;
  };
  // Percents beyond the ends are held to them: 150 acts as 100 and -5 as 0.
  for (Case c : {Case{50, 200}, Case{0, 0}, Case{100, 400}, Case{150, 400}, Case{-5, 0}}) {
    Scroll_moveToPorcent(*s, c.percent);
    EXPECT_DOUBLE_EQ(Scroll_getPos(*s), c.pixels) << c.percent;
  }
  // 100 of 400 is 25 percent. No frame has run, so the shown offset is still 0; the brute call
  // below sets the shown offset along with the position.
  Scroll_moveToPixels(*s, 100);
  EXPECT_DOUBLE_EQ(Scroll_getPorcent(*s), 25);
  EXPECT_DOUBLE_EQ(Scroll_getPos_transfer(*s), 0);
  Scroll_moveToPixels_brute(*s, 300);
  EXPECT_DOUBLE_EQ(Scroll_getPos_transfer(*s), 300);
  EXPECT_DOUBLE_EQ(Scroll_getPorcent_transfer(*s), 75);
}

TEST_F(ScrollTest, ShownOffsetGlidesBySevenAndAHalfthAndStopsWithinAFifth) {
  auto s = makeList(8);
  Scroll_moveToPixels(*s, 301);
  g.frames(1);
  // The first frame covers 301 / 7.5, about 40.13; the second covers the same share of the
  // remaining 260.87, about 34.78.
  EXPECT_NEAR(Scroll_getPos_transfer(*s), 301 / 7.5, 1e-9);
  g.frames(1);
  EXPECT_NEAR(Scroll_getPos_transfer(*s), 301 / 7.5 + (301 - 301 / 7.5) / 7.5, 1e-9);
  ASSERT_TRUE(g.stepUntil([&] { return std::abs(Scroll_getPos_transfer(*s) - 301) <= 0.2; }));
  const double settled = Scroll_getPos_transfer(*s);
  // Once within 0.2 the shown offset must stay put rather than creep on to 301.
  g.frames(5);
  EXPECT_DOUBLE_EQ(Scroll_getPos_transfer(*s), settled);
  EXPECT_NEAR(Scroll_getPorcent_transfer(*s), 100, 0.1);
  // The items glide after the shown offset until each is within a fifth of its place.
  g.frames(60);
  const auto& list = Scroll_getList(*s);
  EXPECT_NEAR(list[2]->y, 100 + 2 * 113 - settled, 0.2);
}

TEST_F(ScrollTest, TapOrDragByDistanceAndDuration) {
  struct Case {
    const char* name;
    double distance;
    int frames;
    bool tap;
  };
  // The cases sit on both sides of the limits: 14 px in 14 frames is still a tap, while 15 px or
  // 15 frames alone rules one out.
  const Case cases[] = {
      {"still tap", 0, 1, true},
      {"14 px in 14 frames", 14, 14, true},
      {"15 px", 15, 5, false},
      {"15 frames", 0, 15, false},
  };
  for (const Case& c : cases) {
    // A new game for each case keeps pointer state and lists from carrying over.
    TestGame local;
    local.openScreen("list", 450, 800);
    std::vector<Ref<Scroll_parent>> list;
    std::vector<Ref<TapProbe>> probes;
    for (int i = 0; i < 8; ++i) {
      probes.push_back(local->create<TapProbe>(0, 0));
      list.push_back(probes.back());
    }
    Scroll_create_GUI(50, 100, 0, 300, 600, list, "V", 110, 3);
    std::vector<InputScript::Point> path;
    for (int i = 0; i <= c.frames; ++i) path.push_back({200, 400 - c.distance * i / c.frames});
    local->script().drag(path);
    local.frames(c.frames + 2);
    ASSERT_EQ(probes[0]->taps.size(), 1u) << c.name;
    EXPECT_EQ(probes[0]->taps[0], c.tap) << c.name;
  }
}

TEST_F(ScrollTest, APressOutsideTheWindowIsNeverATap) {
  std::vector<Ref<Scroll_parent>> list;
  auto probe = g->create<TapProbe>(0, 0);
  list.push_back(probe);
  Scroll_create_GUI(50, 100, 0, 300, 600, list, "V", 110, 3);
  // x 10 lies left of the window's edge at 50, while y 150 is within its height.
  g->script().tap(10, 150);
  g.frames(3);
  ASSERT_EQ(probe->taps.size(), 1u);
  EXPECT_FALSE(probe->taps[0]);
}

TEST_F(ScrollTest, ADragDisabledScrollIsPassedOver) {
  auto s = makeList(8);
  // The same drag takes an enabled list of eight to its end, so a position of 0 shows that the
  // disabling worked.
  Scroll_dragDisable(*s);
  dragY(200, 600, 100, 10);
  EXPECT_DOUBLE_EQ(Scroll_getPos(*s), 0);
  EXPECT_FALSE(s->pressed);
}

TEST_F(ScrollTest, RefreshGlidesPlacedItemsAndPlacesNewOnesAtOnce) {
  auto s = makeList(3);
  auto added = g->create<Scroll_holder_GUI>(0, 0);
  s->list.insert(s->list.begin(), added);
  Scroll_refresh(*s);
  EXPECT_DOUBLE_EQ(added->y, 100);
  // The old first item now belongs one step lower; it starts from where it was.
  Scroll_parent& old = *s->list[1];
  EXPECT_DOUBLE_EQ(old.y, 100);
  // The old first row heads for 213, which is 113 lower, and covers about 15.07 of that in the
  // first frame.
  g.frames(1);
  EXPECT_NEAR(old.y, 100 + 113 / 7.5, 1e-9);
  g.frames(80);
  EXPECT_NEAR(old.y, 213, 0.2);
}

TEST_F(ScrollTest, NextAndBackButtonsMoveOneStep) {
  auto s = makeList(8);
  auto next = g->create<Scroll_next>(400, 700);
  auto back = g->create<Scroll_back>(400, 760);
  Scroll_add_next(*s, *next);
  Scroll_add_back(*s, *back);
  struct Press {
    double y;
    double pixels;
  };
  // Next, next, back, then next twice, which stops at the end of the list.
  for (Press p : {Press{700, 113}, Press{700, 226}, Press{760, 113}, Press{700, 226}, Press{700, 301}}) {
    g->script().tap(400, p.y);
    g.frames(2);
    // A third step forward would reach 339, so the last press is held to 301.
    EXPECT_DOUBLE_EQ(Scroll_getPos(*s), p.pixels);
  }
  // Three steps back cover up to 339, more than the 301 there is, so the list must end at 0.
  g->script().tap(400, 760);
  g->script().tap(400, 760);
  g->script().tap(400, 760);
  g.frames(6);
  EXPECT_DOUBLE_EQ(Scroll_getPos(*s), 0);
}

TEST_F(ScrollTest, ParallelScrollsFollowTheOneBeingDragged) {
  auto a = Scroll_create_GUI(0, 100, 0, 200, 600, items(8), "V", 110, 3);
  // Ten rows give this list a range of 113 x 10 - 3 - 600 = 527, against 301 for the first; after
  // the drag both must report 527.
  auto b = Scroll_create_GUI(220, 100, 0, 200, 600, items(10), "V", 110, 3);
  Scroll_addParallel({a, b});
  dragY(100, 600, 400, 10);
  // Dragging the shorter list moves both, as far as the longer one allows.
  EXPECT_DOUBLE_EQ(Scroll_getPos(*a), 200);
  g.frames(3);
  EXPECT_DOUBLE_EQ(Scroll_getPos(*b), Scroll_getPos(*a));
  EXPECT_DOUBLE_EQ(Scroll_getPos_transfer(*b), Scroll_getPos_transfer(*a));
  EXPECT_DOUBLE_EQ(Scroll_getLenghtMove(*a), Scroll_getLenghtMove(*b));
}

TEST_F(ScrollTest, RoomSliderKnobFollowsAndDrivesTheList) {
  auto s = Scroll_create(50, 100, 0, 300, 600, items<Scroll_holder>(8), "V", 110, 3);
  auto knob = g->create<Scroll_slider>(400, 0);
  Scroll_add_slider(*s, *knob, 100, 700);
  // The fallback knob is 40 high: its centre runs from 120 to 680.
  EXPECT_DOUBLE_EQ(knob->y, 120);
  // A finger at 400 is (400 - 120) / 560, or 50 percent, and half of 301 is 150.5. The knob moves
  // the list without a glide, so the shown offset is there already.
  g->script().drag({{400, 120}, {400, 400}, {400, 400}});
  g.frames(4);
  EXPECT_DOUBLE_EQ(Scroll_getPorcent(*s), 50);
  EXPECT_DOUBLE_EQ(Scroll_getPos_transfer(*s), 150.5);
  EXPECT_DOUBLE_EQ(knob->y, 400);
  // Now the list leads: as it glides to its end, the knob follows to the end of its own range.
  Scroll_moveToPorcent(*s, 100);
  g.frames(120);
  EXPECT_NEAR(knob->y, 680, 0.5);
}

TEST_F(ScrollTest, RoomNestedScrollMovesWithItsOwnerAndSharesItsWindow) {
  std::vector<Ref<Scroll_parent>> inner = items<Scroll_holder>(5);
  // The nested scroll runs sideways with items 100 wide and a gap of 10, so its third item starts
  // at 220. It is built before the outer scroll, which must then become master of the nested one
  // and of its items.
  auto nested = Scroll_create(0, 0, 0, 300, 110, inner, "H", 100, 10);
  std::vector<Ref<Scroll_parent>> outer = {g->create<Scroll_holder>(0, 0), nested};
  auto s = Scroll_create(50, 100, 0, 300, 200, outer, "V", 110, 3);
  EXPECT_TRUE(nested->master == s);
  EXPECT_TRUE(inner[0].as<Scroll_parent>()->master == s);
  EXPECT_DOUBLE_EQ(nested->y, 213);
  EXPECT_DOUBLE_EQ(inner[2]->x, 50 + 220);
  EXPECT_DOUBLE_EQ(inner[2]->y, 213);
  // Two rows take 223 in a window of 200, so 23 is the full range. The nested row goes from 213 to
  // 190, which is 90 below the window's corner at 100.
  Scroll_moveToPixels_brute(*s, 23);
  g.frames(100);
  EXPECT_NEAR(nested->y, 190, 0.2);
  EXPECT_NEAR(inner[2]->y, 190, 0.3);
  EXPECT_NEAR(inner[2].as<Scroll_parent>()->Ydraw, 90, 0.3);
}

}  // namespace
}  // namespace qv::game

namespace qv::game {
namespace {

// Reads a saved screenshot back as pixels through the canvas itself.
Image screenPixels(Game& game, const std::string& path) {
  Canvas& c = game.canvas();
  SpriteId shot = c.addSpriteFromFile("shot", path, 1, 0, 0);
  const SpriteInfo* info = c.spriteInfo(shot);
  // An unreadable picture gives an empty image, which the caller's width check catches.
  if (!info) return {};
  return testing::pixelsOf(c, shot, info->width, info->height, 0, 0);
}

TEST(ScrollWindow, ItemsAreCutAtTheWindowEdges) {
  testing::TestGame g(/*pixels=*/true);
  g.openScreen("list", 450, 800);
  // At 300 high the row would cover y 100 to 400, so the samples at 310 and 380 would be red
  // without the cut at 300.
  const SpriteId tall = g->canvas().addSprite("tall_red", Image(100, 300, colours::red), 1, 0, 0);
  auto row = g->create<Scroll_holder_GUI>(0, 0);
  row->sprite = tall;
  Scroll_create_GUI(50, 100, 0, 300, 200, {row}, "V", 300, 0);
  g.frames(2);
  const std::string path = (g->files().root() / "scroll.png").string();
  ASSERT_TRUE(g->canvas().saveScreenshot(path));
  Image shot = screenPixels(g.game(), path);
  ASSERT_EQ(shot.width(), 450);
  EXPECT_EQ(shot.at(100, 150), colours::red);   // inside the window
  EXPECT_EQ(shot.at(100, 290), colours::red);
  EXPECT_NE(shot.at(100, 310), colours::red);   // below its bottom edge
  EXPECT_NE(shot.at(100, 380), colours::red);
  EXPECT_NE(shot.at(40, 150), colours::red);    // left of it
}

}  // namespace
}  // namespace qv::game
