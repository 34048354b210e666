/*
 * Round-trips pictures through the PNG encoder and the decoder, in memory and through a file, and
 * checks what saving leaves in a scratch folder on success and on failure.
 */
#include "engine/gfx/png_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/gfx/picture_decoder.h"
#include "engine/testing/scratch_folder.h"

namespace qv {
namespace {

// Each channel follows its own formula, so swapped channels or axes show up. Alpha varies too:
// across 31 columns it falls from 255 to 225.
Image gradient(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.set(x, y, {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11),
                       static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(255 - x)});
  return image;
}

// Sizes are compared first so that the loop reads no pixel outside either image. A failed
// assertion leaves only this helper, not the calling test.
void expectSamePixels(const Image& a, const Image& b) {
  ASSERT_EQ(a.width(), b.width());
  ASSERT_EQ(a.height(), b.height());
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) ASSERT_EQ(a.at(x, y), b.at(x, y)) << x << "," << y;
}

int filesIn(const std::filesystem::path& folder) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(PngFile, EncodedBytesDecodeToTheSamePixelsAndAlpha) {
  const Image picture = gradient(31, 17);
  const std::optional<std::string> bytes = encodePng(picture);
  ASSERT_TRUE(bytes);
  const std::optional<Image> back =
      decodePicture({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
  ASSERT_TRUE(back);
  expectSamePixels(picture, *back);
}

TEST(PngFile, EmptyImageIsRefused) { EXPECT_FALSE(encodePng(Image{})); }

TEST(PngFile, SaveReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  ScratchFolder folder;
  // The older file is written in a scope of its own, so its stream is closed before savePng
  // replaces it.
  const auto path = folder.path() / "my_pic.png";
  { std::ofstream(path) << "an older picture"; }
  const Image picture = gradient(20, 20);
  ASSERT_TRUE(savePng(picture, path));
  const std::optional<Image> back = loadPicture(path.string());
  ASSERT_TRUE(back);
  expectSamePixels(picture, *back);
  // A leftover temporary file would make this two.
  EXPECT_EQ(filesIn(folder.path()), 1);
}

TEST(PngFile, SaveIntoAMissingFolderFailsAndWritesNothing) {
  ScratchFolder folder;
  EXPECT_FALSE(savePng(gradient(4, 4), folder.path() / "absent" / "my_pic.png"));
  // A count of zero also shows that the absent folder was not created.
  EXPECT_EQ(filesIn(folder.path()), 0);
}

}  // namespace
}  // namespace qv
