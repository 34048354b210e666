/*
 * Checks painted letterings and emoji by measuring pixels, not by comparing them with stored
 * pictures. The tests paint through the fixture's rasteriser, cut strips back into frames with
 * frameOf, and look at ink, size or colour. The last one uses a rasteriser whose font files do not
 * exist.
 */
#include "game/art/lettering.h"

#include <gtest/gtest.h>

#include "game/art/art_painters.h"
#include "game/art/paint.h"
#include "game/art/text_raster.h"

namespace qv::art {
namespace {

bool sameImage(const Image& a, const Image& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (!(a.at(x, y) == b.at(x, y))) return false;
  return true;
}

// Only pixels more than half opaque count, so faint shadows and soft edges cannot make a frame
// without text pass as inked.
int inkedPixels(const Image& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += img.at(x, y).a > 128;
  return n;
}

class LetteringTest : public ::testing::Test {
 protected:
  TextRaster text{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                  "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"};
};

TEST_F(LetteringTest, EveryLetteringHasOneInkedFramePerLanguageAndTheFramesDiffer) {
  PictureList pictures;
  paintLetterings(pictures, text);
  for (const Lettering& l : letteringTable()) {
    SCOPED_TRACE(l.name);
    ASSERT_TRUE(l.texts.size() == 3 || l.texts.size() == 9);
    const Picture* p = findPicture(pictures, l.name);
    // An ASSERT, since p is dereferenced next; a failure ends the whole test, not just this round
    // of the loop.
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->frames, static_cast<int>(l.texts.size()));
    std::vector<Image> frames;
    for (int f = 0; f < p->frames; ++f) frames.push_back(frameOf(p->strip, p->frames, f));
    for (std::size_t i = 0; i < frames.size(); ++i) {
      EXPECT_GT(inkedPixels(frames[i]), 200) << "frame " << i;
      // Starting j at i + 1 compares each pair once, so two languages painted alike are caught.
      for (std::size_t j = i + 1; j < frames.size(); ++j) EXPECT_FALSE(sameImage(frames[i], frames[j])) << i << " and " << j;
    }
  }
}

TEST_F(LetteringTest, LongTextShrinksToFitItsFrame) {
  // Twenty-three characters at size 60 have only 120 pixels, about 5 each, so the text cannot fit
  // without shrinking.
  Lettering narrow{"test", 120, 60, 60, Ink::Button, Plate::None, {"A rather long lettering"}};
  Image frame = paintLetteringFrame(narrow, narrow.texts[0], text);
  ASSERT_EQ(frame.width(), 120);
  PixelBox ink = inkBox(frame);
  // Checked first because the box of a blank frame has left = width and right = -1, which would
  // make the bounds below meaningless.
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.left, 0);
  // The box bounds are inclusive: column 119 is the last of 120.
  EXPECT_LE(ink.right, 119);
  // Not cut: some margin is left on both sides.
  EXPECT_GT(ink.left, 0);
  EXPECT_LT(ink.right, 119);
}

TEST_F(LetteringTest, EmojiAreColourPicturesOfTheirSize) {
  PictureList pictures;
  paintEmoji(pictures, text);
  const Picture* emoji = findPicture(pictures, "Spr_emoji");
  ASSERT_NE(emoji, nullptr);
  ASSERT_EQ(emoji->frames, 14);
  Image grin = frameOf(emoji->strip, 14, 0);
  EXPECT_EQ(grin.width(), grin.height());
  Colour middle = grin.at(grin.width() / 2, grin.height() / 3);
  EXPECT_GT(middle.a, 200);
  EXPECT_GT(middle.r, middle.b + 60);  // a yellow face, not a grey glyph
}

TEST_F(LetteringTest, AMissingFontGivesBlankTextNotACrash) {
  TextRaster broken("/nonexistent/a.ttf", "/nonexistent/b.ttf", "/nonexistent/c.ttf");
  EXPECT_TRUE(broken.text("Hello", TextLook{}).empty());
  EXPECT_TRUE(broken.emoji("\U0001F600", 64).empty());
  Lettering l{"test", 200, 80, 40, Ink::Title, Plate::GreenRibbon, {"Hi"}};
  Image frame = paintLetteringFrame(l, "Hi", broken);
  EXPECT_EQ(frame.width(), 200);
}

}  // namespace
}  // namespace qv::art
