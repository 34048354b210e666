/*
 * Checks that the null canvas keeps the same books as a headless SDL canvas and differs only in
 * having no pixels. The fixture registers identical sprites and fonts on both, then the fixture
 * tests compare text metrics and sprite records across the two. The remaining tests use a null
 * canvas alone, for its refusals to give pixels and for how names and ids behave as sprites come
 * and go.
 */
#include "engine/gfx/null_canvas.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/gfx/canvas_factory.h"

namespace qv {
namespace {

// The font tests read the DejaVu files from these system paths.
constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The same art registered on a null and a headless SDL canvas.
class NullAndSdl : public testing::Test {
 protected:
  void SetUp() override {
    sdl_ = makeSdlHeadlessCanvas(100, 100);
    // A fatal assertion, because the loop below dereferences both canvases.
    ASSERT_TRUE(sdl_);
    for (Canvas* canvas : {null_.get(), sdl_.get()}) {
      Image strip(40, 10);
      // Ink in every third column gives the four frames different ink spans: frame 0 has columns
      // 0, 3, 6 and 9, while frame 1 has 2, 5 and 8 of its own.
      for (int x = 0; x < 40; x += 3) strip.set(x, 5, colours::white);
      canvas->addSprite("glyphs", strip, 4, 2, 3);
      canvas->addTtfFont("sans", kSans, 22);
      canvas->addTtfFont("bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 13);
      canvas->addSpriteFont("strip", canvas->findSprite("glyphs"), "abcd", true, 2);
    }
  }

  std::unique_ptr<Canvas> null_ = makeNullCanvas();
  std::unique_ptr<Canvas> sdl_;
};

TEST_F(NullAndSdl, TextMetricsAreTheSame) {
  // The texts cover empty input, Cyrillic, an explicit line break, a word too long for the wrap
  // width, and characters of the strip font.
  const std::vector<std::string> texts{"",
                                       "Hello",
                                       "Съешь же ещё этих мягких французских булок",
                                       "one\ntwo lines",
                                       "a word longer than the wrap width: Антидискриминационный",
                                       "abcd dcba"};
  for (const char* fontName : {"sans", "bold", "strip"}) {
    // Each of wrap width and line spacing is tried at -1 and at a positive value, in every
    // combination.
    for (double wrap : {-1.0, 90.0}) {
      for (double spacing : {-1.0, 30.0}) {
        TextStyle sdlStyle;
        sdlStyle.font = sdl_->findFont(fontName);
        sdlStyle.wrapWidth = wrap;
        sdlStyle.lineSpacing = spacing;
        TextStyle nullStyle = sdlStyle;
        // Fonts are looked up on each canvas separately, so the test does not depend on both
        // handing out equal ids.
        nullStyle.font = null_->findFont(fontName);
        for (const std::string& text : texts) {
          EXPECT_EQ(null_->textWidth(text, nullStyle), sdl_->textWidth(text, sdlStyle))
              << fontName << " " << text;
          EXPECT_EQ(null_->textHeight(text, nullStyle), sdl_->textHeight(text, sdlStyle))
              << fontName << " " << text;
        }
      }
    }
  }
  TextStyle sans;
  sans.font = null_->findFont("sans");
  // Equal metrics could also mean two zeros, so this asks for a real width from Cyrillic text.
  EXPECT_GT(null_->textWidth("Привет", sans), 50);
}

TEST_F(NullAndSdl, SpriteBookkeepingIsTheSame) {
  for (Canvas* canvas : {null_.get(), sdl_.get()}) {
    const SpriteInfo* info = canvas->spriteInfo(canvas->findSprite("glyphs"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->width, 10);
    EXPECT_EQ(info->height, 10);
    EXPECT_EQ(info->frames, 4);
    EXPECT_EQ(info->originX, 2);
    EXPECT_EQ(info->originY, 3);
    EXPECT_TRUE(info->builtIn);
    const TargetId target = canvas->createTarget(30, 20);
    // Two frames cut from a target 30 wide make each frame 15 wide, with the target's full height
    // of 20.
    const SpriteId copy = canvas->addSpriteFromTarget("copy", target, 2, 0, 0);
    ASSERT_NE(copy, kNoSprite);
    EXPECT_EQ(canvas->spriteInfo(copy)->width, 15);
    EXPECT_EQ(canvas->spriteInfo(copy)->height, 20);
    EXPECT_FALSE(canvas->spriteInfo(copy)->builtIn);
  }
}

TEST(NullCanvas, HasNoPixels) {
  const std::unique_ptr<Canvas> canvas = makeNullCanvas();
  EXPECT_FALSE(canvas->hasPixels());
  // Drawing calls must be accepted between beginFrame() and endFrame() even though they leave no
  // trace.
  canvas->beginFrame(colours::black);
  canvas->fillCircle(10, 10, 5, colours::red);
  canvas->endFrame();
  EXPECT_FALSE(canvas->saveScreenshot(testing::TempDir() + "null.png"));
  Image pixels;
  EXPECT_FALSE(canvas->readTarget(canvas->createTarget(4, 4), pixels));
}

TEST(NullCanvas, NamesFindTheirEarliestLiveHolder) {
  const std::unique_ptr<Canvas> canvas = makeNullCanvas();
  const SpriteId first = canvas->addSprite("tile", Image(2, 2), 1, 0, 0);
  // Shares the name with `first`, which must go on winning the lookup until it is deleted.
  const SpriteId second = canvas->addSpriteFromImage("tile", Image(4, 4), 1, 0, 0);
  EXPECT_EQ(canvas->findSprite("tile"), first);
  canvas->deleteSprite(first);
  EXPECT_EQ(canvas->findSprite("tile"), second);
  EXPECT_FALSE(canvas->spriteInfo(second)->builtIn);
  canvas->deleteSprite(second);
  canvas->deleteSprite(second);  // twice is harmless
  EXPECT_EQ(canvas->findSprite("tile"), kNoSprite);
  const SpriteId third = canvas->addSprite("tile", Image(2, 2), 1, 0, 0);
  EXPECT_NE(third, first);  // ids are never reused
  // An id whose sprite was deleted gives null, even after the name has been taken again.
  EXPECT_EQ(canvas->spriteInfo(first), nullptr);
}

}  // namespace
}  // namespace qv
