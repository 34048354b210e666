/*
 * Checks solidBox and scaledSolidBox against boxes worked out by hand. The frames are small images
 * painted by a function of x and y, and each table row is traced by name so a failure shows which
 * case broke.
 */
#include "engine/gfx/solid_box.h"

#include <gtest/gtest.h>

#include <functional>

namespace qv {
namespace {

// A frame of w x h painted by `alphaAt`, opaque colour where it says 255.
Image frameOf(int w, int h, const std::function<int(int, int)>& alphaAt) {
  Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.set(x, y, Colour{200, 100, 50, static_cast<std::uint8_t>(alphaAt(x, y))});
  return image;
}

// An empty box passes, since there is no pixel to fail on; the comparison with the wanted box
// covers those cases.
bool allOpaque(const Image& image, int left, const PixelRect& box) {
  for (int y = box.y; y < box.y + box.h; ++y)
    for (int x = box.x; x < box.x + box.w; ++x)
      if (image.at(left + x, y).a != 255) return false;
  return true;
}

TEST(SolidBox, IsTheLargestOpaqueBoxAcrossTheMiddle) {
  struct Case {
    const char* what;
    int w, h;
    std::function<int(int, int)> alphaAt;
    PixelRect want;
  };
  // The middle column is w / 2, and an alpha of 254 already counts as not opaque. In "cut corners"
  // the full rows 2 to 7 give 60 pixels, more than the 40 of columns 3 to 6 at full height. In
  // "clear in the middle" the hole at row 3 splits column 4, and the five rows below it beat the
  // three above.
  const Case cases[] = {
      {"all opaque", 8, 6, [](int, int) { return 255; }, {0, 0, 8, 6}},
      {"all clear", 8, 6, [](int, int) { return 0; }, {}},
      {"translucent everywhere", 8, 6, [](int, int) { return 254; }, {}},
      {"a clear rim", 8, 6, [](int x, int y) { return x == 0 || y == 0 || x == 7 || y == 5 ? 0 : 255; }, {1, 1, 6, 4}},
      {"cut corners", 10, 10,
       [](int x, int y) { return (x < 3 || x > 6) && (y < 2 || y > 7) ? 0 : 255; }, {0, 2, 10, 6}},
      {"clear in the middle", 9, 9, [](int x, int y) { return x == 4 && y == 3 ? 0 : 255; }, {0, 4, 9, 5}},
      {"a clear column beside the middle", 8, 4, [](int x, int) { return x == 2 ? 0 : 255; }, {3, 0, 5, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Image frame = frameOf(c.w, c.h, c.alphaAt);
    const PixelRect box = solidBox(frame, 0, c.w);
    EXPECT_EQ(box, c.want) << box.x << "," << box.y << " " << box.w << "x" << box.h;
    EXPECT_TRUE(allOpaque(frame, 0, box));
  }
}

// Each frame of a strip is measured on its own, never reaching into its neighbours.
TEST(SolidBox, FramesOfAStripAreMeasuredApart) {
  // Three frames of four columns: opaque, clear, opaque. Without the frame's bounds, a run could
  // start from the wrong column or spread into the next frame.
  const Image strip = frameOf(12, 4, [](int x, int) { return x < 4 || x >= 8 ? 255 : 0; });
  EXPECT_EQ(solidBox(strip, 0, 4), (PixelRect{0, 0, 4, 4}));
  EXPECT_TRUE(solidBox(strip, 4, 4).empty());
  EXPECT_EQ(solidBox(strip, 8, 4), (PixelRect{0, 0, 4, 4}));
  EXPECT_TRUE(solidBox(strip, 10, 4).empty()) << "a frame past the strip's end";
}

// Scaled, the box keeps clear of every pixel the filter could blend with what lies outside it,
// but keeps the picture's own edges.
TEST(SolidBox, ScaledItStaysInsideWhatTheFilterKeepsOpaque) {
  struct Case {
    const char* what;
    PixelRect solid;
    int fromW, fromH, toW, toH;
    PixelRect want;
  };
  // Edges on the picture's border stay put; the others move in by max(1, scale) + 1 pixels.
  // Halved, that is 2: 10 becomes 5 + 2 = 7 and 90 becomes 45 - 2 = 43, so the width is 36.
  // Doubled, it is 3, giving 23 to 177. The thin box would run from 7 to 4, so nothing is left.
  const Case cases[] = {
      {"whole, halved", {0, 0, 100, 60}, 100, 60, 50, 30, {0, 0, 50, 30}},
      {"inner, halved", {10, 10, 80, 40}, 100, 60, 50, 30, {7, 7, 36, 16}},
      {"inner, doubled", {10, 10, 80, 40}, 100, 60, 200, 120, {23, 23, 154, 74}},
      {"too thin to keep", {10, 10, 2, 40}, 100, 60, 50, 30, {}},
      {"nothing solid", {}, 100, 60, 50, 30, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PixelRect box = scaledSolidBox(c.solid, c.fromW, c.fromH, c.toW, c.toH);
    EXPECT_EQ(box, c.want) << box.x << "," << box.y << " " << box.w << "x" << box.h;
  }
}

}  // namespace
}  // namespace qv
