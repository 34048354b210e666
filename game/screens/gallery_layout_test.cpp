/*
 * Checks the gallery in two ways: the layout as plain data, and the running screen stepped frame
 * by frame. The fixture registers the art kit first, because both the layout and the font look-up
 * need its names. The screen tests add a page of their own before opening the gallery and count
 * how often it is entered and left.
 */
#include "game/screens/gallery_layout.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/game.h"
#include "engine/testing/test_support.h"
#include "game/art/art_kit.h"
#include "game/screens/gallery_screen.h"

namespace qv::game {
namespace {

class GalleryTest : public ::testing::Test {
 protected:
  void SetUp() override { Art_registerAll(game); }
  Game game{qv::testing::logicOptions("gallery")};
};

bool overlap(const GalleryCell& a, const GalleryCell& b) {
  // Strict comparisons let cells touch without overlapping. The width is the slot, which includes
  // the label, while the height is the picture's alone.
  return a.x < b.x + b.slot && b.x < a.x + a.slot && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(GalleryTest, EveryFrameOfEveryPictureIsShownOnceInsideThePage) {
  GalleryArea area;
  area.labelFont = game.canvas().findFont("Font_small");
  std::map<std::string, int> shown;
  for (art::ArtGroup group : {art::ArtGroup::Table, art::ArtGroup::Panels, art::ArtGroup::Buttons, art::ArtGroup::Marks,
                              art::ArtGroup::Avatars, art::ArtGroup::Signs, art::ArtGroup::Letterings, art::ArtGroup::Glyphs}) {
    for (const GalleryPicturePage& page : layoutGroup(game.canvas(), group, area)) {
      for (std::size_t i = 0; i < page.cells.size(); ++i) {
        const GalleryCell& c = page.cells[i];
        ++shown[game.canvas().spriteInfo(c.sprite)->name];
        EXPECT_GE(c.x, area.left);
        EXPECT_LE(c.x + c.slot, area.right + 0.5);
        EXPECT_GE(c.y, area.top);
        EXPECT_LE(c.y + c.height, area.bottom);
        for (std::size_t j = i + 1; j < page.cells.size(); ++j) EXPECT_FALSE(overlap(c, page.cells[j])) << page.title;
      }
    }
  }
  // A picture that was never placed reads as 0 here and fails against its frame count.
  for (const art::ArtEntry& e : art::pictureTable()) EXPECT_EQ(shown[e.name], e.frames) << e.name;
}

TEST_F(GalleryTest, PagesTurnByThemselvesAndAnAddedPageIsEnteredAndLeft) {
  int entered = 0, left = 0;
  Gallery_addPage(game, {"Pop-ups", [&](Game&) { ++entered; }, [&](Game&) { ++left; }, 5});
  addGalleryScreen(game);
  game.gotoScreen("gallery");
  // The limit of 3600 frames makes a page that never comes up fail the test instead of hanging it.
  for (int i = 0; i < 40 * kGalleryPageFrames && entered == 0; ++i) game.step();
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(left, 0);
  // The page lasts five frames, so six steps are enough to leave it.
  game.stepFrames(6);
  EXPECT_EQ(left, 1);
}

TEST_F(GalleryTest, ATapTurnsThePage) {
  int entered = 0;
  Gallery_addPage(game, {"Extra", [&](Game&) { ++entered; }, nullptr, 1000});
  addGalleryScreen(game);
  game.gotoScreen("gallery");
  game.step();
  // Tapping once per few frames turns the pages long before they would turn alone.
  for (int i = 0; i < 200 && entered == 0; ++i) {
    // Press and release get a step each, so every round gives a fresh press.
    game.input().feedPointerDown(10, 10);
    game.step();
    game.input().feedPointerUp(10, 10);
    game.step();
  }
  EXPECT_EQ(entered, 1);
  // Without taps, 180 frames would pass only two ordinary pages.
  EXPECT_LT(game.frame(), static_cast<std::uint64_t>(kGalleryPageFrames * 2));
}

}  // namespace
}  // namespace qv::game
