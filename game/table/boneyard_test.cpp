// The boneyard panel of the local turn: its bones, taps that draw them, and passing when nothing
// fits or nothing is left.

#include <gtest/gtest.h>

#include <vector>

#include "game/rules/moves.h"
#include "game/table/dominoe_boneyard.h"
#include "game/table/dominoes_hand.h"
#include "game/testing/table_test_support.h"

namespace qv::game::testing {
namespace {

// Spinner 66 alone: no 6 in the local hand, the CPU holds all but one of the others; the boneyard
// keeps 14 tiles, 26 the only one that fits.
rules::MatchState nothingFits() {
  return tableMatch(rules::Rules::Draw, R"({"0":"66","S":"66","L":"6","R":"6","U":"6","D":"6"})",
                    {tiles({"00", "01", "02", "03", "04", "05", "11"}), tiles({"06", "16", "36", "46", "56", "12"})});
}

// Origin 05 with "L" 046 and "R" 526, both ends open on 6; the one tile left to draw is 13, which
// does not fit.
rules::MatchState oneBoneLeft(bool boneyardEmpty) {
  rules::TileList cpu = tiles({"00", "01", "02", "03", "06", "14", "15", "16", "22", "23", "24", "33", "34", "35",
                               "36", "44", "45", "55", "56", "66"});
  if (boneyardEmpty) cpu.push_back(tile("13"));
  return tableMatch(rules::Rules::Draw, R"({"0":"05","L":"046","R":"526"})", {tiles({"11", "12"}), cpu});
}

Ref<Dominoe_Boneyard> panelOf(TableGame& t) {
  EXPECT_TRUE(t.stepUntil([&] { return t.game().world().exists<Dominoe_Boneyard>(); }));
  return t.game().world().find<Dominoe_Boneyard>();
}

// Opens the panel and waits until it has slid in and holds still.
Ref<Dominoe_Boneyard> panelIn(TableGame& t) {
  Ref<Dominoe_Boneyard> panel = panelOf(t);
  if (panel) t.frames(Dominoe_Boneyard::kWaitFrames + 60);
  return panel;
}

TEST(Boneyard, SlidesInAfterTwoSecondsWithFourteenBonesInColumnsOfTwo) {
  TableGame t;
  t.open(nothingFits());
  Ref<Dominoe_Boneyard> panel = panelOf(t);
  ASSERT_TRUE(panel.exists());
  ASSERT_EQ(panel->bones.size(), 14u);
  std::uint32_t drawable = 0;
  for (const auto& bone : panel->bones) drawable |= bone->dominoe.bit();
  EXPECT_EQ(drawable, rules::Dominoes_boneyardMask(t.controller().state));
  t.frames(59);
  EXPECT_TRUE(panel->paused);
  t.frames(1);
  EXPECT_FALSE(panel->paused);
  t.frames(60);
  EXPECT_NEAR(panel->x, 360, 1);
  const Dominoe_Boneyard_bone& first = *panel->bones[0];
  EXPECT_DOUBLE_EQ(first.x, panel->x - 280);
  for (int c = 0; c < 14; ++c) {
    const Dominoe_Boneyard_bone& bone = *panel->bones[c];
    EXPECT_DOUBLE_EQ(bone.x, first.x + 93 * (c / 2)) << c;
    EXPECT_DOUBLE_EQ(bone.y, first.y + 180 * (c % 2)) << c;
    EXPECT_EQ(bone.angle, 90);
    EXPECT_DOUBLE_EQ(bone.xscale, 0.4);
    EXPECT_EQ(bone.frame, 0);
    EXPECT_EQ(bone.sprite, panel->bones[0]->sprite);
  }
}

// The panel lies along the bottom, over the hand strip: the chain and its open ends stay in view
// above it, and every bone keeps clear of the panel's frame.
TEST(Boneyard, LeavesTheOpenEndsInViewAndItsBonesOffTheFrame) {
  TableGame t;
  t.open(nothingFits());
  Ref<Dominoe_Boneyard> panel = panelIn(t);
  ASSERT_TRUE(panel.exists());
  const Rect shown = panel->shownRect();
  const Canvas& canvas = t.game().canvas();
  EXPECT_GE(shown.x, 0);
  EXPECT_LE(shown.x + shown.w, canvas.guiWidth());
  EXPECT_LE(shown.y + shown.h, canvas.guiHeight());
  int ends = 0;
  t.game().world().each<Dominoe_game>([&](Dominoe_game& g) {
    if (!g.endpoint) return;
    ++ends;
    const double bottom = Y_toGUI(g.y + g.boundingBox().h / 2);
    EXPECT_LT(bottom, shown.y) << g.dominoe.text() << " hides under the panel";
  });
  EXPECT_GT(ends, 0);
  for (const auto& bone : panel->bones) {
    const Rect box = bone->boundingBox();
    EXPECT_GE(box.x - shown.x, Dominoe_Boneyard::kFrameMargin - 1e-6);
    EXPECT_GE(box.y - shown.y, Dominoe_Boneyard::kFrameMargin - 1e-6);
    EXPECT_GE(shown.x + shown.w - (box.x + box.w), Dominoe_Boneyard::kFrameMargin - 1e-6);
    EXPECT_GE(shown.y + shown.h - (box.y + box.h), Dominoe_Boneyard::kFrameMargin - 1e-6);
  }
}

// Bones are drawn one tap at a time until one fits: it joins the strip lit, alone, and the panel goes.
TEST(Boneyard, TapsDrawUntilATileFits) {
  TableGame t;
  t.open(nothingFits());
  Ref<Dominoe_Boneyard> panel = panelIn(t);
  ASSERT_TRUE(panel.exists());
  const std::vector<Ref<Dominoe_Boneyard_bone>> bones = panel->bones;
  int drawn = 0;
  for (const auto& bone : bones) {
    const rules::Tile tile = bone->dominoe;
    t.tap(bone->x, bone->y);
    ++drawn;
    EXPECT_TRUE(t.controller().state.seats[0].hand.contains(tile));
    EXPECT_EQ(t.controller().state.boneyardDraw, drawn);
    ASSERT_NE(t.handTile(tile.text()), nullptr);
    EXPECT_EQ(static_cast<int>(Dominoes_hand_strip()->list.size()), 7 + drawn);
    if (tile.shows(6)) break;
    EXPECT_FALSE(panel->exit_);
    EXPECT_FALSE(t.handTile(tile.text())->playable());
  }
  EXPECT_TRUE(panel->exit_);
  for (const auto& bone : bones) {
    if (bone) {
      EXPECT_FALSE(bone->canSelect);
    }
  }
  int lit = 0;
  t.game().world().each<Dominoe_hand>([&](Dominoe_hand& h) { lit += h.playable() ? 1 : 0; });
  EXPECT_EQ(lit, 1);
  EXPECT_TRUE(t.handTile("26")->playable());
  // A tap once the drawing is over draws nothing.
  const auto hand = t.controller().state.seats[0].hand;
  for (const auto& bone : bones) {
    if (!bone || bone->going_out) continue;
    t.tap(bone->x, bone->y);
    break;
  }
  EXPECT_TRUE(t.controller().state.seats[0].hand == hand);
  ASSERT_TRUE(t.stepUntil([&] { return !panel.exists(); }));
  for (const auto& bone : bones) EXPECT_FALSE(bone.exists());
}

TEST(Boneyard, TheLastBoneWithoutAFitPasses) {
  TableGame t;
  t.open(oneBoneLeft(false));
  Ref<Dominoe_Boneyard> panel = panelIn(t);
  ASSERT_TRUE(panel.exists());
  ASSERT_EQ(panel->bones.size(), 1u);
  EXPECT_EQ(t.controller().playerTurn(), kLocalId);
  t.tap(panel->bones[0]->x, panel->bones[0]->y);
  EXPECT_EQ(t.controller().playerTurn(), "CPU_1");
  EXPECT_TRUE(t.controller().state.seats[0].hand.contains(tile("13")));
  EXPECT_TRUE(panel->exit_);
}

TEST(Boneyard, AnEmptyBoneyardPassesAfterTwoSecondsWithoutShowing) {
  TableGame t;
  t.open(oneBoneLeft(true));
  Ref<Dominoe_Boneyard> panel = panelOf(t);
  ASSERT_TRUE(panel.exists());
  EXPECT_TRUE(panel->bones.empty());
  for (int i = 0; i < 59; ++i) {
    t.game().step();
    ASSERT_TRUE(panel.exists());
    EXPECT_TRUE(panel->paused);
    EXPECT_EQ(t.controller().playerTurn(), kLocalId);
  }
  t.game().step();
  EXPECT_FALSE(panel.exists());
  EXPECT_EQ(t.controller().playerTurn(), "CPU_1");
}

}  // namespace
}  // namespace qv::game::testing
