/*
 * Checks the row layout by creating scalers with known sizes and reading the entities back. Most
 * cases use length 500, step 100, gap 10 and a largest scale of 0.5, where one place is 55 from
 * the next. Creation places entities at once, so layout can be read without stepping frames; only
 * the glide test steps the game until refresh_on goes off.
 */
#include "game/ui/list_scaler.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/testing/test_game.h"

namespace qv::game {
namespace {

using testing::TestGame;

// Deriving from both lets the scaler find the member part through a dynamic_cast from Entity. It
// sets no picture, so the first origin counts as 0.
class Tile : public Entity, public ListScaler_member {};

class ListScalerTest : public ::testing::Test {
 protected:
  void SetUp() override { g.openScreen("table", 450, 800); }

  std::vector<Ref<Entity>> tiles(int count, double x = 0, double y = 0) {
    std::vector<Ref<Entity>> list;
    for (int i = 0; i < count; ++i) list.push_back(g->create<Tile>(x, y));
    return list;
  }

  TestGame g;
};

TEST_F(ListScalerTest, ScaleShrinksOnlyWhenTheRowDoesNotFit) {
  struct Case {
    int count;
    double scale;
  };
  // Nine entities need 9 * 100 + 10 * 10 = 1000, which fits exactly at 0.5. Ten need 1110 and
  // twenty 2210, so they shrink; a single one could be larger but is held at the limit.
  for (Case c : {Case{1, 0.5}, Case{9, 0.5}, Case{10, 500.0 / 1110}, Case{20, 500.0 / 2210}}) {
    auto scaler = ListScaler_create(0, 0, "H", 500, 100, 10, 0, 0.5, tiles(c.count));
    for (const auto& t : scaler->list) EXPECT_DOUBLE_EQ(t->xscale, c.scale) << c.count;
    scaler->destroy();
  }
}

TEST_F(ListScalerTest, PositionsForwardBackwardAndCentred) {
  struct Case {
    const char* name;
    int offset;
    std::vector<double> xs;
  };
  // Nine entities at 0.5: each step is 55 (gap 5, body 50), starting from the anchor at 1000.
  const std::vector<Case> cases = {
      {"forward", 0, {1005, 1060, 1115}},
      {"backward", 2, {995, 940, 885}},
      {"centred", 1, {1000 + 25 - 250 + 5, 1000 + 25 - 250 + 60, 1000 + 25 - 250 + 115}},
  };
  // In the centred row, 25 is the body origin of 50 at half size and 250 is half the row's length
  // of 500; the gap of 5 follows. The y stays at the anchor's in each mode.
  for (const Case& c : cases) {
    auto scaler = ListScaler_create(1000, 300, "H", 500, 100, 10, c.offset, 0.5, tiles(9));
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
      EXPECT_DOUBLE_EQ(scaler->list[i]->x, c.xs[i]) << c.name << " " << i;
      EXPECT_DOUBLE_EQ(scaler->list[i]->y, 300) << c.name;
    }
    scaler->destroy();
  }
}

TEST_F(ListScalerTest, OneCentredEntityOfBodySizeSitsOnTheAnchor) {
  // The row is 60 long, so the start is 25 - 30 = -5, and the gap of 5 cancels it. The column does
  // the same along y.
  auto scaler = ListScaler_create(200, 700, "H", 500, 100, 10, 1, 0.5, tiles(1));
  EXPECT_DOUBLE_EQ(scaler->list[0]->x, 200);
  EXPECT_DOUBLE_EQ(scaler->list[0]->xscale, 0.5);
  auto column = ListScaler_create(200, 700, "V", 500, 100, 10, 1, 0.5, tiles(1));
  EXPECT_DOUBLE_EQ(column->list[0]->y, 700);
  EXPECT_DOUBLE_EQ(column->list[0]->x, 200);
}

TEST_F(ListScalerTest, EntitiesKnowTheirScaler) {
  auto scaler = ListScaler_create(0, 0, "H", 500, 100, 10, 0, 0.5, tiles(3));
  auto* member = dynamic_cast<ListScaler_member*>(scaler->list[1].get());
  ASSERT_NE(member, nullptr);
  EXPECT_TRUE(member->listScaler_owner == scaler);
}

TEST_F(ListScalerTest, ASidewaysMoveSlidesWhileANewcomerJumpsIntoPlaceAndGrows) {
  auto scaler = ListScaler_create(0, 300, "H", 500, 100, 10, 0, 0.5, tiles(2));
  const double firstX = scaler->list[0]->x;
  // Stands off its target in both x and y, which is what makes refresh jump it instead of sliding
  // it.
  auto newcomer = g->create<Tile>(900, 900);
  newcomer->xscale = newcomer->yscale = 0;
  // Going in at the front pushes the old first entity one place of 55 along x only, so that one
  // slides.
  scaler->list.insert(scaler->list.begin(), newcomer);
  ListScaler_refresh(*scaler);
  // The newcomer is at its place at once, a tenth of the way to its size.
  EXPECT_DOUBLE_EQ(newcomer->x, firstX);
  EXPECT_DOUBLE_EQ(newcomer->y, 300);
  // A tenth of the way from 0 to 0.5.
  EXPECT_DOUBLE_EQ(newcomer->xscale, 0.05);
  // The old first one slides a tenth of the way to its new place.
  Entity& old = *scaler->list[1];
  EXPECT_DOUBLE_EQ(old.x, firstX + 55.0 / 10);
  EXPECT_TRUE(scaler->refresh_on);
  // The flag goes off once each value has been set to its target, so the checks after it can ask
  // for exact places.
  ASSERT_TRUE(g.stepUntil([&] { return !scaler->refresh_on; }));
  EXPECT_DOUBLE_EQ(old.x, firstX + 55);
  EXPECT_DOUBLE_EQ(newcomer->xscale, 0.5);
}

TEST_F(ListScalerTest, RemovingAllLeavesNothingToDoAndAnAddedOneIsPlacedNextRefresh) {
  auto scaler = ListScaler_create(0, 0, "H", 500, 100, 10, 0, 0.5, tiles(1));
  scaler->list.back()->destroy();
  scaler->list.pop_back();
  ListScaler_refresh(*scaler);
  // An empty list ends the refresh after the flag is cleared, so no further rounds follow.
  EXPECT_FALSE(scaler->refresh_on);
  EXPECT_FALSE(scaler->computeTargets());
  auto added = g->create<Tile>(0, 0);
  scaler->list.push_back(added);
  ListScaler_set(*scaler);
  // The lone entity stands one gap from the anchor, 10 * 0.5 = 5.
  EXPECT_DOUBLE_EQ(added->x, 5);
}

// The removed entity leaves no hole: the third moves up to the second place, 5 + 55 = 60.
TEST_F(ListScalerTest, ARemovedEntityLeftInTheListIsDropped) {
  auto scaler = ListScaler_create(0, 0, "H", 500, 100, 10, 0, 0.5, tiles(3));
  scaler->list[1]->destroy();
  ListScaler_set(*scaler);
  EXPECT_EQ(scaler->list.size(), 2u);
  EXPECT_DOUBLE_EQ(scaler->list[1]->x, 60);
}

}  // namespace
}  // namespace qv::game
