/*
 * Checks the tile pictures against the canonical order of the set. The painted strips are cut into
 * frames, and the dark blobs in each half of a frame are counted and compared with the two digits
 * tileAt gives for the same index. The remaining tests look at pip positions and at the body's
 * opacity.
 */
#include "game/art/tile_art.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/art/art_painters.h"

namespace qv::art {
namespace {

// Counts the separate dark blobs (pips) in a column range of a frame.
int countPips(const Image& frame, int x0, int x1) {
  std::vector<char> seen(static_cast<std::size_t>(frame.width()) * frame.height(), 0);
  auto dark = [&](int x, int y) {
    Colour c = frame.at(x, y);
    // Faint pixels are left out by their alpha; the three channels must sum to less than 210, an
    // average below 70.
    return c.a > 128 && c.r + c.g + c.b < 3 * 70;
  };
  int blobs = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = x0; x < x1; ++x) {
      if (!dark(x, y) || seen[y * frame.width() + x]) continue;
      int size = 0;
      std::vector<std::pair<int, int>> stack{{x, y}};
      // Marked when pushed, not when popped, so that two neighbours can't push the same pixel
      // twice.
      seen[y * frame.width() + x] = 1;
      while (!stack.empty()) {
        auto [px, py] = stack.back();
        stack.pop_back();
        ++size;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          int nx = px + dx, ny = py + dy;
          // Staying inside the column range keeps the pips of the other half out of this count.
          if (nx < x0 || nx >= x1 || ny < 0 || ny >= frame.height()) continue;
          if (!dark(nx, ny) || seen[ny * frame.width() + nx]) continue;
          seen[ny * frame.width() + nx] = 1;
          stack.push_back({nx, ny});
        }
      }
      // A blob of 20 pixels or fewer counts as a speck, not a pip.
      if (size > 20) ++blobs;
    }
  return blobs;
}

TEST(TileArtTest, CanonicalOrderOfTheSet) {
  // Seven tiles start with 0, so "11" sits at 7; six start with 1, so "22" sits at 13.
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "00"}, {6, "06"}, {7, "11"}, {12, "16"}, {13, "22"}, {18, "33"}, {22, "44"}, {25, "55"}, {26, "56"}, {27, "66"}};
  for (const auto& [index, tile] : cases) EXPECT_EQ(tileAt(index), tile) << index;
  EXPECT_EQ(tileAt(28), "");
  EXPECT_EQ(tileAt(-1), "");
}

TEST(TileArtTest, FaceFrameIShowsThePipsOfTileI) {
  PictureList pictures;
  paintTileArt(pictures);
  for (const char* name : {"Spr_tile_face", "Spr_tile_pips_black"}) {
    const Picture* faces = findPicture(pictures, name);
    ASSERT_NE(faces, nullptr) << name;
    ASSERT_EQ(faces->frames, kTileCount);
    for (int i = 0; i < kTileCount; ++i) {
      SCOPED_TRACE(std::string(name) + " frame " + std::to_string(i));
      Image frame = frameOf(faces->strip, faces->frames, i);
      std::string tile = tileAt(i);
      EXPECT_EQ(countPips(frame, 0, kTileW / 2), tile[0] - '0');
      EXPECT_EQ(countPips(frame, kTileW / 2, kTileW), tile[1] - '0');
    }
  }
}

TEST(TileArtTest, PipsStayInsideTheirHalf) {
  for (int pips = 0; pips <= 6; ++pips) {
    // A side of 94 centred on 50 spans 3 to 97, so the centres must lie strictly between 12 and
    // 88.
    std::vector<Point> points = pipLayout(pips, 50, 50, 94);
    EXPECT_EQ(static_cast<int>(points.size()), pips);
    for (const Point& p : points) {
      EXPECT_GT(p.x, 50 - 47 + 9);
      EXPECT_LT(p.x, 50 + 47 - 9);
    }
  }
}

TEST(TileArtTest, BodyIsOpaqueIvoryInTheMiddleAndClearAtTheCorners) {
  PictureList pictures;
  paintTileArt(pictures);
  const Picture* body = findPicture(pictures, "Spr_tile_body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->strip.at(kTileW / 2, kTileH / 2).a, 255);
  EXPECT_LT(body->strip.at(0, 0).a, 60);
}

}  // namespace
}  // namespace qv::art
