/*
 * Checks the view scaler from its arithmetic up to whole frames. The first tests call the size,
 * offset and resize calculations on plain values; the fixture tests then open a screen in a test
 * game, set a window size and compare the view the canvas ends up with. Set-up calls act at once,
 * while a later window resize is picked up only when a frame is stepped. The last tests cover GUI
 * coordinates, presses and the text that gives a browser window's size.
 */
#include "game/ui/view_scaler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sys/dialogs.h"
#include "game/ui/browser_window.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/popup_ok.h"
#include "game/testing/test_game.h"
#include "game/ui/view_scaler_controller.h"
#include "game/ui/view_sizing.h"

namespace qv::game {
namespace {

using testing::TestGame;

struct SizeCase {
  const char* name;
  ViewSizingInput in;
  double width;
  double height;
};

TEST(ViewSizing, SizesForEveryMode) {
  // The last input is window width over height. A 400 x 600 zone has proportions of 0.667: at 0.5
  // the width stays and the height grows to 400 / 0.5 = 800, while at 0.75 the height stays and
  // the width grows to 600 * 0.75 = 450.
  const std::vector<SizeCase> cases = {
      {"safe zone, tall display", {"safeZone", 400, 600, 0, 0, 0, 0.5}, 400, 800},
      {"safe zone, wide display", {"safeZone", 400, 600, 0, 0, 0, 0.75}, 450, 600},
      {"safe zone, same shape", {"safeZone", 300, 600, 0, 0, 0, 0.5}, 300, 600},
      {"room width", {"roomW", 0, 0, 0, 400, 600, 0.5}, 400, 800},
      {"custom width", {"customW", 0, 0, 300, 400, 600, 0.75}, 300, 400},
      {"room height", {"roomH", 0, 0, 0, 400, 600, 0.75}, 450, 600},
      {"custom height", {"customH", 0, 0, 600, 400, 600, 0.5}, 300, 600},
  };
  for (const SizeCase& c : cases) {
    auto size = viewSizeFor(c.in);
    ASSERT_TRUE(size) << c.name;
    EXPECT_DOUBLE_EQ(size->width, c.width) << c.name;
    EXPECT_DOUBLE_EQ(size->height, c.height) << c.name;
  }
  // Mode names are case-sensitive, so "roomw" gives no size.
  EXPECT_FALSE(viewSizeFor({"roomw", 0, 0, 0, 400, 600, 0.5}));
}

TEST(ViewSizing, OffsetsForTheNineAlignments) {
  struct Case {
    int h, v;
    double x, y;
  };
  // Alignment 0 puts the anchor at the left or top edge, 1 at the middle and 2 at the right or
  // bottom edge. The offset is therefore 0, minus half or minus the whole size: 0, -200 or -400
  // for a width of 400.
  for (Case c : {Case{0, 0, 0, 0}, Case{1, 0, -200, 0}, Case{2, 0, -400, 0}, Case{0, 1, 0, -150},
                 Case{1, 1, -200, -150}, Case{2, 1, -400, -150}, Case{0, 2, 0, -300},
                 Case{1, 2, -200, -300}, Case{2, 2, -400, -300}}) {
    ViewOffset off = viewOffsetFor(c.h, c.v, 400, 300);
    EXPECT_DOUBLE_EQ(off.x, c.x) << c.h << "," << c.v;
    EXPECT_DOUBLE_EQ(off.y, c.y) << c.h << "," << c.v;
  }
}

// A layer of 2275 x 1280 (a wide window) taken to 720 x 1280 (a tall one).
TEST(GuiResize, PointsKeepTheirCentreOrEdgeDistance) {
  const GuiResize r{2275, 1280, 720, 1280};
  struct Case {
    const char* name;
    double x, y;
    double centredX, centredY, edgeX, edgeY;
  };
  // The width shrinks by 1555. Centred points shift by half of that, 777.5. Edge points in the
  // left half stay put, and those in the right half shift by the full 1555, so 2175 becomes 620.
  // The exact middle, 1137.5, counts as right.
  for (Case c : {Case{"centre", 1137.5, 640, 360, 640, 1137.5 - 1555, 640},
                 Case{"left seat", 100, 100, 100 - 777.5, 100, 100, 100},
                 Case{"right seat", 2175, 100, 2175 - 777.5, 100, 620, 100},
                 Case{"off the left", -735, 640, -735 - 777.5, 640, -735, 640}}) {
    EXPECT_DOUBLE_EQ(r.centredX(c.x), c.centredX) << c.name;
    EXPECT_DOUBLE_EQ(r.centredY(c.y), c.centredY) << c.name;
    EXPECT_DOUBLE_EQ(r.edgeX(c.x), c.edgeX) << c.name;
    EXPECT_DOUBLE_EQ(r.edgeY(c.y), c.edgeY) << c.name;
  }
  const GuiResize taller{720, 1280, 720, 1600};
  // 1030 lies below the old middle, 640, so it moves down by the whole 320 gained.
  EXPECT_DOUBLE_EQ(taller.edgeY(1030), 1350);  // the hand strip keeps to the bottom
  EXPECT_DOUBLE_EQ(taller.edgeY(250), 250);    // the seats to the top
  EXPECT_TRUE(taller.changed());
  EXPECT_FALSE((GuiResize{720, 1280, 720, 1280}.changed()));
}

// A follower on the world hears of a resize once; an unchanged size tells no one.
class CountingFollower : public Entity, public ViewScaler_follower {
 public:
  std::vector<GuiResize> heard;
  void guiResized(const GuiResize& resize) override { heard.push_back(resize); }
};

TEST(GuiResize, FollowersAreToldOfAChangeOnly) {
  TestGame g;
  Ref<CountingFollower> follower = g->create<CountingFollower>(0, 0);
  ViewScaler_tellFollowers({720, 1280, 720, 1280});
  EXPECT_TRUE(follower->heard.empty());
  ViewScaler_tellFollowers({2275, 1280, 720, 1280});
  // Still one entry after two calls: the first resize had equal sizes and was dropped.
  ASSERT_EQ(follower->heard.size(), 1u);
  EXPECT_DOUBLE_EQ(follower->heard[0].oldW, 2275);
}

// Each test gets its own game, so no scaler carries over from one to the next. Calling display
// only resizes the window; the view follows at the next set-up, refresh or stepped frame.
class ViewScalerTest : public ::testing::Test {
 protected:
  void display(int w, int h) { g->canvas().resizeWindow(w, h); }
  void expectView(double x, double y, double w, double h) {
    EXPECT_DOUBLE_EQ(ViewScaler_getLeft(), x);
    EXPECT_DOUBLE_EQ(ViewScaler_getTop(), y);
    EXPECT_DOUBLE_EQ(ViewScaler_getWidth(), w);
    EXPECT_DOUBLE_EQ(ViewScaler_getHeight(), h);
  }
  TestGame g;
};

TEST_F(ViewScalerTest, RoomShownWholeOnATallDisplayShowsMoreAboveAndBelow) {
  g.openScreen("room", 400, 600);
  display(400, 800);
  ViewScaler_roomSafeZone();
  // Proportions of 0.5 give a height of 400 / 0.5 = 800. Centred on the room's middle, 300, the
  // view runs from -100 to 700.
  expectView(0, -100, 400, 800);
  EXPECT_DOUBLE_EQ(ViewScaler_getCenter(), 200);
  EXPECT_DOUBLE_EQ(ViewScaler_getMiddle(), 300);
  EXPECT_DOUBLE_EQ(ViewScaler_getBottom(), 700);
}

TEST_F(ViewScalerTest, RoomShownWholeOnAWideDisplayShowsMoreAtTheSides) {
  g.openScreen("room", 400, 600);
  display(450, 600);
  ViewScaler_roomSafeZone();
  // The width grows to 600 * 0.75 = 450, which leaves 25 extra on each side of the room.
  expectView(-25, 0, 450, 600);
  EXPECT_DOUBLE_EQ(ViewScaler_get()->K_WH, 0.75);
}

// A pop-up a screen opens while it is being built must head for the centre of the GUI layer it
// is drawn on, which on a wide display is wider than the room.
TEST_F(ViewScalerTest, APopupMadeWithTheScreenCentresOnTheWidenedGui) {
  display(1280, 720);
  Ref<Popup_ok> popup;
  g.openScreen("wide", 400, 600, [&](Game& game) {
    // The controller must come first: the pop-up takes its target from the GUI width, which is
    // only right once the controller has set it. Here that is 600 * 1280 / 720, about 1066.7,
    // against a room width of 400.
    game.create<ViewScaler_controller>(0, 0);
    popup = game.create<Popup_ok>(0, 0);
  });
  ASSERT_TRUE(popup.exists());
  EXPECT_DOUBLE_EQ(g->canvas().guiWidth(), ViewScaler_getWidth());
  EXPECT_DOUBLE_EQ(popup->goX, g->canvas().guiWidth() / 2);
}

TEST_F(ViewScalerTest, RightBottomAlignmentPutsTheCornerBeforeTheAnchor) {
  g.openScreen("room", 2000, 2000);
  display(400, 300);
  ViewScaler_customWidth(1000, 800, 2, 2, 400);
  // The anchor (1000, 800) is the bottom right corner, so a 400 x 300 view starts at (600, 500)
  // and its right edge is the anchor's x.
  expectView(600, 500, 400, 300);
  EXPECT_DOUBLE_EQ(ViewScaler_getX(), 1000);
  EXPECT_DOUBLE_EQ(ViewScaler_getRight(), 1000);
}

TEST_F(ViewScalerTest, SetUpOperationsReuseTheOneScaler) {
  g.openScreen("room", 400, 600);
  display(400, 800);
  ViewScaler_roomWidth();
  auto first = ViewScaler_get();
  expectView(0, 0, 400, 800);
  // The mode was given no value of its own; the refresh wrote the resulting width back.
  EXPECT_DOUBLE_EQ(ViewScaler_getFixedValue(), 400);
  ViewScaler_roomHeight();
  EXPECT_TRUE(ViewScaler_get() == first);
  // The room's height, 600, is now the fixed side, and the width follows as 600 * 0.5 = 300.
  expectView(0, 0, 300, 600);
  EXPECT_DOUBLE_EQ(ViewScaler_getFixedValue(), 600);
  EXPECT_EQ(g->world().count<ViewScaler>(), 1);
}

TEST_F(ViewScalerTest, ChangesMoveResizeAndRealign) {
  g.openScreen("room", 1000, 1000);
  display(400, 800);
  ViewScaler_customHeight(500, 500, 1, 1, 600);
  // The height of 600 gives a width of 300, and centring on (500, 500) puts the corner at (350,
  // 200).
  expectView(350, 200, 300, 600);
  ViewScaler_move(600, 500);
  expectView(450, 200, 300, 600);
  ViewScaler_resize(400);
  // The view shrinks around the anchor (600, 500), which the move left in place: 600 - 100 = 500
  // and 500 - 200 = 300.
  expectView(500, 300, 200, 400);
  ViewScaler_align(0, 0);
  // With alignment 0, 0 the anchor itself becomes the top left corner.
  expectView(600, 500, 200, 400);
}

TEST_F(ViewScalerTest, UnknownModeShowsTheMessageAndKeepsTheView) {
  g.openScreen("room", 400, 600);
  display(400, 800);
  ViewScaler_roomSafeZone();
  ViewScaler_get()->fixed = "whatever";
  ViewScaler_refresh();
  EXPECT_TRUE(g->dialogs().isOpen());
  // The refresh returns before it touches the size or the view, so the earlier safe zone view
  // stands.
  expectView(0, -100, 400, 800);
}

TEST_F(ViewScalerTest, ChangesWithoutAScalerDoNothing) {
  g.openScreen("room", 400, 600);
  ViewScaler_move(10, 10);
  ViewScaler_refresh();
  // Only set-up operations create a scaler; a move or refresh without one must not do so as a side
  // effect.
  EXPECT_FALSE(ViewScaler_get());
  expectView(0, 0, 400, 600);
}

TEST_F(ViewScalerTest, ScreenScalerWidensTheRoomAndSizesTheGuiLayer) {
  display(400, 800);
  g.openScreen("room", 400, 600, [](Game& game) { game.create<ViewScaler_controller>(0, 0); });
  expectView(0, -100, 400, 800);
  EXPECT_DOUBLE_EQ(g->canvas().guiWidth(), 400);
  EXPECT_DOUBLE_EQ(g->canvas().guiHeight(), 800);
  // Another screen start replaces the scaler.
  auto before = ViewScaler_get();
  g.openScreen("other", 300, 300, [](Game& game) { game.create<ViewScaler_controller>(0, 0); });
  EXPECT_FALSE(ViewScaler_get() == before);
  // The 300 x 300 room at proportions of 0.5 needs a height of 300 / 0.5 = 600, centred on 150, so
  // the top is at -150.
  expectView(0, -150, 300, 600);
}

// A window resized (by the player, full screen or maximise) goes through the scaler from the next
// frame: the view takes the window's proportions and the whole room stays in sight, the extra room
// shown on the long side. Resizes in a row start from the room each time, never from the last view.
TEST_F(ViewScalerTest, ResizedWindowKeepsTheProportionsAndTheWholeRoom) {
  display(450, 800);
  g.openScreen("room", 450, 800, [](Game& game) { game.create<ViewScaler_controller>(0, 0); });
  struct Case {
    const char* shape;
    int w, h;
    double left, top, width, height;
  };
  // In landscape the width is 800 * 900 / 700 = 1028.57 and the left edge 225 - 514.29 = -289.29.
  // The last case catches a refresh that starts from the previous view: widening the 800 x 800
  // square would give a height of about 1422, not 800.
  for (const Case& c : {Case{"landscape", 900, 700, -289.285714, 0, 1028.571429, 800},
                        Case{"tall", 450, 1000, 0, -100, 450, 1000},
                        Case{"square", 700, 700, -175, 0, 800, 800},
                        Case{"the start again", 450, 800, 0, 0, 450, 800}}) {
    display(c.w, c.h);
    // One frame is enough, since the scaler compares the proportions at the start of each.
    g.frames(1);
    EXPECT_NEAR(ViewScaler_getWidth() / ViewScaler_getHeight(), static_cast<double>(c.w) / c.h, 1e-9) << c.shape;
    EXPECT_NEAR(ViewScaler_getLeft(), c.left, 1e-5) << c.shape;
    EXPECT_NEAR(ViewScaler_getTop(), c.top, 1e-5) << c.shape;
    EXPECT_NEAR(ViewScaler_getWidth(), c.width, 1e-5) << c.shape;
    EXPECT_NEAR(ViewScaler_getHeight(), c.height, 1e-5) << c.shape;
  }
}

TEST_F(ViewScalerTest, CustomWidthFollowsAResizeToo) {
  g.openScreen("room", 2000, 2000);
  display(400, 300);
  ViewScaler_customWidth(1000, 800, 2, 2, 400);
  display(400, 400);
  g.frames(1);
  // The width stays 400 and the height grows from 300 to 400. The bottom edge is anchored at 800,
  // so the top rises from 500 to 400.
  expectView(600, 400, 400, 400);
}

TEST_F(ViewScalerTest, ConversionsBetweenGuiAndRoom) {
  g.openScreen("room", 1000, 1000);
  display(900, 450);  // the proportions of the view and of the GUI layer
  // The view is twice the GUI size, so a GUI distance of 200 is 400 in the room: 100 + 400 = 500.
  // The view's corner must be added going to the room and subtracted coming back.
  g->canvas().setView({100, 50, 800, 400});
  g->canvas().setGuiSize(400, 200);
  EXPECT_DOUBLE_EQ(X_fromGUI(200), 500);
  EXPECT_DOUBLE_EQ(X_toGUI(100), 0);
  EXPECT_DOUBLE_EQ(X_toGUI(900), 400);
  EXPECT_DOUBLE_EQ(Y_fromGUI(100), 250);
  EXPECT_DOUBLE_EQ(Y_toGUI(450), 200);
  EXPECT_DOUBLE_EQ(X_toGUI(X_fromGUI(123)), 123);
}

// Notes in which frames isPressed_gui held.
class PressProbe : public Entity {
 public:
  std::vector<std::uint64_t> pressedIn;
  void create() override { setBox(-20, -20, 20, 20); }
  void step() override {
    if (isPressed_gui(*this)) pressedIn.push_back(game().frame());
  }
};

TEST_F(ViewScalerTest, PressedOnlyInTheFrameTheFingerGoesDown) {
  g.openScreen("room", 450, 800);
  auto probe = g->create<PressProbe>(100, 100);
  const std::uint64_t start = g->frame();
  // All four points lie within the probe's box, 80 to 120 on both axes, so a finger that is held
  // and moved there must not count as a new press.
  g->script().drag({{100, 100}, {101, 100}, {102, 100}, {103, 100}});
  g.frames(6);
  EXPECT_EQ(probe->pressedIn, (std::vector<std::uint64_t>{start}));
  EXPECT_DOUBLE_EQ(mouse_gui_x(), 103);
  // This press is outside the box, so the count stays at one.
  g->script().tap(300, 300);
  g.frames(2);
  EXPECT_EQ(probe->pressedIn.size(), 1u);
}

TEST(BrowserWindow, ParsesOnlyACompleteText) {
  struct Case {
    const char* json;
    bool applies;
  };
  // All four members must be numbers. A zero width and values too large for an integer are
  // refused, while a fraction or a negative position is accepted.
  for (Case c : {Case{R"({"w": 800, "h": 600, "x": 10, "y": 20})", true},
                 Case{R"({"w": 800, "h": 600, "x": 10})", false},
                 Case{R"({"w": "800", "h": 600, "x": 10, "y": 20})", false},
                 Case{R"({"w": 0, "h": 600, "x": 10, "y": 20})", false},
                 Case{R"({"w": 1e300, "h": 600, "x": 10, "y": 20})", false},
                 Case{R"({"w": 800, "h": 600, "x": -1e19, "y": 20})", false},
                 Case{R"({"w": 800.5, "h": 600, "x": -10, "y": 20})", true},
                 Case{"[800, 600, 10, 20]", false}, Case{"not json", false}, Case{"", false}}) {
    EXPECT_EQ(parseBrowserWindow(c.json).has_value(), c.applies) << c.json;
  }
  auto win = parseBrowserWindow(R"({"w": 800, "h": 600, "x": 10, "y": 20})");
  EXPECT_EQ(win->w, 800);
  EXPECT_EQ(win->y, 20);
}

TEST(BrowserWindow, CallbackResizesTheWindowOrIgnoresTheText) {
  TestGame g;
  EXPECT_FALSE(ViewScaler_browserWindow(R"({"w": 800})"));
  // The text without a height was refused whole, so even its valid width was not applied.
  EXPECT_EQ(g->canvas().windowWidth(), 450);
  EXPECT_TRUE(ViewScaler_browserWindow(R"({"w": 800, "h": 600, "x": 0, "y": 0})"));
  EXPECT_EQ(g->canvas().windowWidth(), 800);
  EXPECT_EQ(g->canvas().windowHeight(), 600);
}

}  // namespace
}  // namespace qv::game
