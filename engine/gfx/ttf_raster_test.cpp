/*
 * Checks the rasteriser with a real system font, comparing sizes and counting inked pixels instead
 * of matching exact pictures. One test mixes plain and outlined lines, and another overlaps the
 * lifetimes of a TtfFace and a rasteriser. The font must be installed at kSans.
 */
#include "engine/gfx/ttf_raster.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/gfx/ttf_face.h"

namespace qv {
namespace {

constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Counts pixels more than half opaque, so the faint edges of smoothed glyphs are left out.
int inked(const Image& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += img.at(x, y).a > 128;
  return n;
}

TEST(TtfRaster, ALineIsInkedInItsColourAndAsLargeAsItsMeasure) {
  TtfRaster raster;
  ASSERT_TRUE(raster.ready());
  Image line = raster.line("Domino", kSans, 40, 0, Colour{200, 30, 30, 255});
  std::optional<TextExtent> extent = raster.measure("Domino", kSans, 40);
  ASSERT_TRUE(extent);
  EXPECT_EQ(line.width(), extent->width);
  EXPECT_EQ(line.height(), extent->height);
  EXPECT_GT(inked(line), 200);
  // A larger size is a larger picture from the same open font.
  EXPECT_GT(raster.line("Domino", kSans, 80, 0, colours::white).height(), line.height());
}

TEST(TtfRaster, AnOutlineIsDrawnFromItsOwnFontAndLeavesThePlainLineUnchanged) {
  TtfRaster raster;
  Image plain = raster.line("O", kSans, 60, 0, colours::white);
  Image ring = raster.line("O", kSans, 60, 4, colours::black);
  EXPECT_GT(ring.width(), plain.width());
  // Outlines 0 and 4 have separate cached fonts, so the thickness set for the ring does not reach
  // this line.
  EXPECT_EQ(raster.line("O", kSans, 60, 0, colours::white).width(), plain.width());
}

TEST(TtfRaster, AMissingFontOrEmptyTextGivesNothing) {
  TtfRaster raster;
  EXPECT_TRUE(raster.line("Hello", "/nonexistent/a.ttf", 40, 0, colours::white).empty());
  // The path failed just above, so this call meets the remembered null.
  EXPECT_FALSE(raster.measure("Hello", "/nonexistent/a.ttf", 40));
  EXPECT_TRUE(raster.line("", kSans, 40, 0, colours::white).empty());
}

// Canvas faces and rasterisers each hold their own start of the font library: the last one to go
// stops it, whichever was first.
TEST(TtfRaster, AFaceClosingLeavesTheLibraryRunningForARaster) {
  auto raster = std::make_unique<TtfRaster>();
  {
    std::unique_ptr<TtfFace> face = TtfFace::open(kSans, 20);
    ASSERT_NE(face, nullptr);
    EXPECT_GT(face->lineHeight(), 0);
  }
  // The face has given back its start, but the rasteriser's own still keeps the library up.
  EXPECT_GT(inked(raster->line("still", kSans, 30, 0, colours::white)), 50);
  // The last start held here goes, so the next open() has to start the library again.
  raster.reset();
  std::unique_ptr<TtfFace> later = TtfFace::open(kSans, 20);
  ASSERT_NE(later, nullptr);
  EXPECT_GT(later->advance('W'), 0);
}

}  // namespace
}  // namespace qv
