// A window that changes its proportions in the middle of a match: the table is laid out again as
// if it had opened at the new size, the match goes on unchanged and a drag still lands where aimed.

#include <gtest/gtest.h>

#include <string>

#include "game/match/dominoes_player.h"
#include "game/match/popup_dominoes_fives_round_end.h"
#include "game/rules/document.h"
#include "game/rules/json_text.h"
#include "game/table/dominoe_boneyard.h"
#include "game/table/dominoes_hand.h"
#include "game/testing/table_test_support.h"
#include "game/ui/list_scaler.h"
#include "game/ui/popup_ok.h"

namespace qv::game::testing {
namespace {

using rules::LineKey;

// Origin 34 with 23 on "L" (open 2) and 14 on "R" (open 1): the local 12 fits both ends.
rules::MatchState twoEnds() {
  return tableMatch(rules::Rules::Draw, R"({"0":"34","L":"32","R":"41"})",
                    {tiles({"12", "25", "66"}), tiles({"00", "01", "02", "03", "04", "05", "06", "11"})});
}

// Spinner 66 alone and no 6 in the local hand: the local turn opens the boneyard panel.
rules::MatchState nothingFits() {
  return tableMatch(rules::Rules::Draw, R"({"0":"66","S":"66","L":"6","R":"6","U":"6","D":"6"})",
                    {tiles({"00", "01", "02", "03", "04", "05", "11"}), tiles({"06", "16", "36", "46", "56", "12"})});
}

struct WindowSize {
  int w;
  int h;
};

struct ResizeCase {
  const char* name;
  WindowSize from;
  WindowSize to;
};

// A GUI box as the window shows it, in window pixels.
Rect onWindow(const Canvas& canvas, Rect gui) {
  const double s = canvas.guiScale();
  return {canvas.guiToWindowX(gui.x), canvas.guiToWindowY(gui.y), gui.w * s, gui.h * s};
}

// What a player sees of the table, in window pixels.
struct TableLook {
  double guiW = 0, guiH = 0;
  Rect handTile;
  Rect cpuBadge;
  Rect tableArea;
  Rect boardTile;
};

TableLook lookOf(TableGame& t) {
  const Canvas& canvas = t.game().canvas();
  TableLook look;
  look.guiW = canvas.guiWidth();
  look.guiH = canvas.guiHeight();
  if (const Dominoe_hand* h = t.handTile("25")) look.handTile = onWindow(canvas, h->boundingBox());
  if (auto cpu = t.controller().seatOf("CPU_1")) look.cpuBadge = onWindow(canvas, cpu->boundingBox());
  look.tableArea = onWindow(canvas, t.controller().tableArea());
  if (const Dominoe_game* b = t.boardTile("14")) {
    look.boardTile = {canvas.roomToWindowX(b->x), canvas.roomToWindowY(b->y), 0, 0};
  }
  return look;
}

void expectSameRect(const Rect& got, const Rect& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.5) << what;
  EXPECT_NEAR(got.y, want.y, 0.5) << what;
  EXPECT_NEAR(got.w, want.w, 0.5) << what;
  EXPECT_NEAR(got.h, want.h, 0.5) << what;
}

std::string documentOf(TableGame& t) { return rules::Json_text(t.controller().currentDocument()); }

// Opens the two-ended match in a window of the size and waits for the local turn.
void openAt(TableGame& t, WindowSize size) {
  t.game().canvas().resizeWindow(size.w, size.h);
  t.open(twoEnds());
  ASSERT_TRUE(t.untilLocalTurn());
  t.settle();
}

void resizeTo(TableGame& t, WindowSize size) {
  t.game().canvas().resizeWindow(size.w, size.h);
  t.frames(2);
  t.settle();
}

class TableResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(TableResize, LooksAsIfOpenedAtTheNewSizeAndKeepsTheMatch) {
  const ResizeCase& c = GetParam();
  TableLook want;
  {
    TableGame fresh;
    openAt(fresh, c.to);
    want = lookOf(fresh);
  }
  TableGame t;
  openAt(t, c.from);
  const std::string before = documentOf(t);
  resizeTo(t, c.to);
  const TableLook got = lookOf(t);

  EXPECT_DOUBLE_EQ(got.guiW, want.guiW);
  EXPECT_DOUBLE_EQ(got.guiH, want.guiH);
  expectSameRect(got.handTile, want.handTile, "hand tile");
  expectSameRect(got.cpuBadge, want.cpuBadge, "badge");
  expectSameRect(got.tableArea, want.tableArea, "table area");
  EXPECT_NEAR(got.boardTile.x, want.boardTile.x, 0.5);
  EXPECT_NEAR(got.boardTile.y, want.boardTile.y, 0.5);
  // Readable, not the few pixels a layer kept at the old proportions leaves.
  EXPECT_GT(got.handTile.w, 20);
  EXPECT_GT(got.cpuBadge.w, 60);
  EXPECT_EQ(documentOf(t), before);
  EXPECT_TRUE(t.controller().itsMyTurn());
}

// The dropped tile lands on the end it is let go over, at the new size.
TEST_P(TableResize, DragAfterTheResizeLandsWhereAimed) {
  const ResizeCase& c = GetParam();
  TableGame t;
  openAt(t, c.from);
  resizeTo(t, c.to);
  ASSERT_TRUE(t.handTile("12") && t.handTile("12")->playable());
  Dominoe_game* end = t.boardTile("14");
  ASSERT_NE(end, nullptr);
  t.dragTile("12", t.fingerFor(end->x + 10, end->y - 10));
  const rules::Board& after = t.controller().state.match;
  ASSERT_TRUE(after.has(LineKey::R));
  EXPECT_EQ(after.line(LineKey::R).lastTile(), tile("12")) << rules::Board_toText(after);
}

INSTANTIATE_TEST_SUITE_P(Windows, TableResize,
                         ::testing::Values(ResizeCase{"WideToTall", {1280, 720}, {450, 800}},
                                           ResizeCase{"WideToSquare", {1280, 720}, {800, 800}},
                                           ResizeCase{"TallToWide", {450, 800}, {1280, 720}},
                                           ResizeCase{"SquareToLandscape", {800, 800}, {900, 700}}),
                         [](const auto& param) { return std::string(param.param.name); });

// A tile held while the window changes stays held and lands on the end it is then let go over.
TEST(TableResizeDrag, HeldTileSurvivesTheResizeAndLands) {
  TableGame t;
  openAt(t, {1280, 720});
  Canvas& canvas = t.game().canvas();
  Input& input = t.game().input();
  Dominoe_hand* held = t.handTile("12");
  ASSERT_TRUE(held && held->playable());
  input.feedPointerDown(canvas.guiToWindowX(held->x), canvas.guiToWindowY(held->y), PointerSource::Touch);
  t.frames(2);
  ASSERT_TRUE(t.handTile("12")->pressed);

  canvas.resizeWindow(450, 800);
  t.frames(2);
  t.settle();
  held = t.handTile("12");
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(held->pressed);
  Dominoe_game* end = t.boardTile("14");
  ASSERT_NE(end, nullptr);
  const InputScript::Point aim = t.fingerFor(end->x + 10, end->y - 10);
  input.feedPointerMove(canvas.guiToWindowX(aim.x), canvas.guiToWindowY(aim.y), PointerSource::Touch);
  t.frames(1);
  input.feedPointerUp(canvas.guiToWindowX(aim.x), canvas.guiToWindowY(aim.y), PointerSource::Touch);
  t.frames(2);

  const rules::Board& after = t.controller().state.match;
  ASSERT_TRUE(after.has(LineKey::R));
  EXPECT_EQ(after.line(LineKey::R).lastTile(), tile("12"));
  EXPECT_FALSE(t.controller().state.seats[0].hand.contains(tile("12")));
}

// A mouse let go in the very frame the window changes lands where the new table shows the end.
TEST(TableResizeDrag, ReleaseInTheFrameOfTheResizeLandsOnTheNewTable) {
  TableLook aim;
  {
    TableGame fresh;
    openAt(fresh, {450, 800});
    aim = lookOf(fresh);
  }
  TableGame t;
  openAt(t, {1280, 720});
  Canvas& canvas = t.game().canvas();
  Input& input = t.game().input();
  const Dominoe_hand* held = t.handTile("12");
  ASSERT_TRUE(held && held->playable());
  input.feedPointerDown(canvas.guiToWindowX(held->x), canvas.guiToWindowY(held->y), PointerSource::Mouse);
  t.frames(2);
  canvas.resizeWindow(450, 800);
  input.feedPointerMove(aim.boardTile.x, aim.boardTile.y, PointerSource::Mouse);
  input.feedPointerUp(aim.boardTile.x, aim.boardTile.y, PointerSource::Mouse);
  t.frames(2);

  const rules::Board& after = t.controller().state.match;
  ASSERT_TRUE(after.has(LineKey::R));
  EXPECT_EQ(after.line(LineKey::R).lastTile(), tile("12"));
}

// Where an open pop-up comes to rest: on a table resized to 450 x 800 as on one opened there.
struct PopupCase {
  const char* name;
  void (*open)(Game&);
};

struct PopupRest {
  double x = 0, y = 0, w = 0, h = 0;
};

// Long enough for a pop-up to glide to its new place (a fifth of the way a frame).
constexpr int kAfterResize = 35;

PopupRest popupRestOn(TableGame& t, const PopupCase& c, bool resizeAfterOpening) {
  t.game().canvas().resizeWindow(resizeAfterOpening ? 1280 : 450, resizeAfterOpening ? 720 : 800);
  t.open(twoEnds());
  t.frames(5);
  c.open(t.game());
  // Both tables step alike, so that the sheet's counting is at the same point in each.
  t.frames(40);
  if (resizeAfterOpening) t.game().canvas().resizeWindow(450, 800);
  t.frames(kAfterResize);
  PopupRest rest;
  t.game().world().each<Popup_system>([&](Popup_system& p) {
    if (p.paused) return;
    rest = {p.x, p.y, p.W, p.H};
  });
  return rest;
}

class TableResizePopup : public ::testing::TestWithParam<PopupCase> {};

TEST_P(TableResizePopup, ComesToRestAsIfOpenedAtTheNewSize) {
  PopupRest want;
  {
    TableGame fresh;
    want = popupRestOn(fresh, GetParam(), false);
  }
  TableGame t;
  const PopupRest got = popupRestOn(t, GetParam(), true);
  ASSERT_GT(want.w, 0);
  EXPECT_NEAR(got.x, want.x, 1);
  EXPECT_NEAR(got.y, want.y, 1);
  EXPECT_LE(got.y + got.h / 2, t.game().canvas().guiHeight());
}

INSTANTIATE_TEST_SUITE_P(
    Popups, TableResizePopup,
    ::testing::Values(PopupCase{"Question", [](Game& g) { g.create<Popup_ok>(0, 0)->title = "?"; }},
                      PopupCase{"ScoreSheet", [](Game& g) { g.create<Popup_Dominoes_Fives_roundEnd>(0, 0); }}),
    [](const auto& param) { return std::string(param.param.name); });

// The boneyard panel open over the hand keeps to the bottom of the new layer, its bones inside it.
TEST(TableResizeBoneyard, PanelStaysOpenAtTheBottomWithItsBones) {
  TableGame t;
  t.game().canvas().resizeWindow(1280, 720);
  t.open(nothingFits());
  ASSERT_TRUE(t.stepUntil([&] { return t.game().world().exists<Dominoe_Boneyard>(); }));
  t.frames(Dominoe_Boneyard::kWaitFrames + 60);
  t.game().canvas().resizeWindow(450, 800);
  t.frames(60);
  Ref<Dominoe_Boneyard> panel = t.game().world().find<Dominoe_Boneyard>();
  ASSERT_TRUE(panel.exists());
  EXPECT_FALSE(panel->exit_);
  const Canvas& canvas = t.game().canvas();
  const Rect shown = panel->shownRect();
  EXPECT_NEAR(shown.y + shown.h, canvas.guiHeight() - Dominoe_Boneyard::kAboveBottom, 1);
  EXPECT_GE(shown.x, 0);
  EXPECT_LE(shown.x + shown.w, canvas.guiWidth());
  for (const auto& bone : panel->bones) {
    ASSERT_TRUE(bone.exists());
    EXPECT_TRUE(shown.x <= bone->x && bone->x <= shown.x + shown.w && shown.y <= bone->y && bone->y <= shown.y + shown.h);
  }
}

}  // namespace
}  // namespace qv::game::testing
