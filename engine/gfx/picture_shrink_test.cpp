#include "engine/gfx/picture_shrink.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// A picture whose columns are painted by `paint(x)`.
template <class Paint>
Image columns(int width, int height, Paint paint) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.set(x, y, paint(x, y));
  return image;
}

Colour grey(int level) {
  const auto v = static_cast<std::uint8_t>(level);
  return Colour::rgb(v, v, v);
}

TEST(ShrinkPicture, GivesTheAskedSize) {
  const Image photo(640, 480, colours::blue);
  for (auto [w, h] : {std::pair{200, 200}, {1, 1}, {320, 100}, {3, 700}}) {
    const Image shrunk = shrinkPicture(photo, w, h);
    EXPECT_EQ(shrunk.width(), w);
    EXPECT_EQ(shrunk.height(), h);
    EXPECT_EQ(shrunk.at(w / 2, h / 2), colours::blue);
  }
}

TEST(ShrinkPicture, NothingFromNothing) {
  EXPECT_TRUE(shrinkPicture(Image{}, 200, 200).empty());
  EXPECT_TRUE(shrinkPicture(Image(10, 10, colours::red), 0, 200).empty());
  EXPECT_TRUE(shrinkPicture(Image(10, 10, colours::red), 200, -1).empty());
}

// Each target pixel averages the source area it covers, parts of pixels by their share:
// three columns 0, 90, 180 made two take [0, 1.5) and [1.5, 3).
TEST(ShrinkPicture, AveragesTheCoveredAreaByShare) {
  const Image source = columns(3, 3, [](int x, int) { return grey(90 * x); });
  const Image shrunk = shrinkPicture(source, 2, 2);
  EXPECT_EQ(shrunk.at(0, 0), grey(30));
  EXPECT_EQ(shrunk.at(1, 0), grey(150));
  EXPECT_EQ(shrunk.at(0, 1), grey(30));
}

// A fine checkerboard is grey when shrunk, never black or white, as skipping pixels would give.
TEST(ShrinkPicture, FineDetailBlendsInsteadOfAliasing) {
  const Image board = columns(100, 100, [](int x, int y) { return grey(((x + y) % 2) * 255); });
  const Image shrunk = shrinkPicture(board, 10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_NEAR(shrunk.at(x, y).r, 128, 1);
}

// A wide or tall photo made square keeps its middle square: nothing is squashed.
TEST(ShrinkPicture, SquareTargetKeepsTheCentreSquare) {
  // Red sides, a blue middle third: the square is all blue.
  const Image wide = columns(300, 100, [](int x, int) {
    return x >= 100 && x < 200 ? colours::blue : colours::red;
  });
  const Image fromWide = shrinkPicture(wide, 10, 10);
  EXPECT_EQ(fromWide.at(0, 5), colours::blue);
  EXPECT_EQ(fromWide.at(9, 5), colours::blue);

  const Image tall = columns(50, 150, [](int, int y) {
    return y >= 50 && y < 100 ? colours::green : colours::red;
  });
  const Image fromTall = shrinkPicture(tall, 5, 5);
  EXPECT_EQ(fromTall.at(2, 0), colours::green);
  EXPECT_EQ(fromTall.at(2, 4), colours::green);
}

// Transparent pixels count for coverage but lend no colour: a white dot beside clear black
// stays white, half covered.
TEST(ShrinkPicture, TransparencyDoesNotDarkenColours) {
  const Image source = columns(2, 2, [](int x, int) {
    return x == 0 ? colours::white : Colour{0, 0, 0, 0};
  });
  const Image shrunk = shrinkPicture(source, 1, 1);
  EXPECT_EQ(shrunk.at(0, 0), colours::white.withAlpha(128));
  EXPECT_EQ(shrinkPicture(Image(4, 4, Colour{9, 9, 9, 0}), 2, 2).at(1, 1), (Colour{0, 0, 0, 0}));
}

// A picture smaller than the target is enlarged the same way, each pixel repeated.
TEST(ShrinkPicture, SmallerPictureIsEnlarged) {
  const Image source = columns(2, 2, [](int x, int) { return x == 0 ? colours::red : colours::blue; });
  const Image grown = shrinkPicture(source, 4, 4);
  EXPECT_EQ(grown.at(0, 0), colours::red);
  EXPECT_EQ(grown.at(1, 3), colours::red);
  EXPECT_EQ(grown.at(2, 0), colours::blue);
  EXPECT_EQ(grown.at(3, 3), colours::blue);
}

// Two frames, red and blue, made half size: each frame stays whole in its own colour up to the
// seam, where shrinking the strip as one picture would blend them.
TEST(ShrinkStrip, ShrinksEachFrameOnItsOwn) {
  const Image strip = columns(6, 4, [](int x, int) { return x < 3 ? colours::red : colours::blue; });
  const Image shrunk = shrinkStrip(strip, 2, 0.5);
  ASSERT_EQ(shrunk.width(), 4);
  ASSERT_EQ(shrunk.height(), 2);
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(shrunk.at(1, y), colours::red);
    EXPECT_EQ(shrunk.at(2, y), colours::blue);
  }
}

struct StripCase {
  int width, height, frames;
  double scale;
  int wantW, wantH;
};

class ShrinkStripSize : public testing::TestWithParam<StripCase> {};

TEST_P(ShrinkStripSize, GivesEveryFrameItsShareOfAPixelAtLeast) {
  const StripCase& c = GetParam();
  const Image shrunk = shrinkStrip(Image(c.width, c.height, colours::green), c.frames, c.scale);
  EXPECT_EQ(shrunk.width(), c.wantW);
  EXPECT_EQ(shrunk.height(), c.wantH);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ShrinkStripSize,
    testing::Values(StripCase{100, 40, 1, 0.625, 63, 25},  // rounded to the nearest pixel
                    StripCase{280, 40, 28, 0.5, 140, 20},  // frames of 10 become 5
                    StripCase{30, 3, 3, 0.1, 3, 1},        // never below one pixel a frame
                    StripCase{100, 40, 1, 1.0, 100, 40},   // not enlarged
                    StripCase{100, 40, 1, 2.0, 100, 40},
                    StripCase{100, 40, 3, 0.5, 100, 40},   // frames that do not divide the strip
                    StripCase{0, 0, 1, 0.5, 0, 0}));

}  // namespace
}  // namespace qv
