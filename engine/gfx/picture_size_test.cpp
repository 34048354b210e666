/*
 * Checks pictureSize in two ways. A table of hand-built headers, put together from small JPEG
 * segments or a PNG header builder, covers both readable sizes and refusals. A second test writes
 * real PNG and JPEG data with the encoders and compares the header's size with that of the decoded
 * picture.
 */
#include "engine/gfx/picture_size.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/gfx/picture_decoder.h"
#include "engine/gfx/png_file.h"
#include "engine/testing/scratch_folder.h"

namespace qv {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::optional<PictureSize> sizeOf(const Bytes& bytes) { return pictureSize(bytes); }
// Encoded files arrive as strings of char, so their bytes are viewed as unsigned without copying.
std::optional<PictureSize> sizeOf(const std::string& bytes) {
  return pictureSize({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// Joins the parts in the order given, which matters because the JPEG reader stops at the first
// frame or scan it meets.
Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const Bytes kSoi = {0xff, 0xd8};
// A segment's length is big-endian and counts its own two bytes but not the marker: 0x0010 is the
// 16 bytes from the length to the end.
const Bytes kApp0 = {0xff, 0xe0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
// A Huffman table segment: C4 sits among the start-of-frame numbers but carries no size.
const Bytes kDht = {0xff, 0xc4, 0x00, 0x06, 0xc0, 0x11, 0x22, 0x33};
const Bytes kScan = {0xff, 0xda, 0x00, 0x08, 1, 1, 0, 0, 0x3f, 0};
// Height comes before width in a frame segment, both big-endian: a width of 800 is stored as 03
// 20. The length 0x0b covers the 11 bytes after the marker.
Bytes startOfFrame(std::uint8_t marker, int width, int height) {
  return {0xff, marker, 0x00, 0x0b, 8,
          static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
          static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), 1, 1, 0x11, 0};
}
// Gives the signature and a whole IHDR chunk. The checksum at its end is left zero, which does not
// matter here because pngSize reads only the first 24 bytes.
Bytes pngHeader(std::uint32_t width, std::uint32_t height) {
  Bytes bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // The most significant byte goes first, so 640 becomes 00 00 02 80.
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
  bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  return bytes;
}

struct SizeCase {
  const char* name;
  Bytes bytes;
  std::optional<PictureFormat> format;  // nullopt: no size can be read
  int width = 0;
  int height = 0;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw
// contents.
void PrintTo(const SizeCase& row, std::ostream* out) { *out << row.name; }

class PictureSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(PictureSizeTest, ReadsTheHeaderOrRefuses) {
  const SizeCase& row = GetParam();
  const std::optional<PictureSize> size = sizeOf(row.bytes);
  if (!row.format) {
    EXPECT_FALSE(size) << size->width << "x" << size->height;
    return;
  }
  // This must stop the test on failure, since the lines below dereference the size.
  ASSERT_TRUE(size);
  EXPECT_EQ(size->format, *row.format);
  EXPECT_EQ(size->width, row.width);
  EXPECT_EQ(size->height, row.height);
}

// Twenty bytes hold the signature, the chunk's length and name and the width, but end just before
// the height.
const Bytes kPngCut = [] {
  Bytes b = pngHeader(640, 480);
  b.resize(20);
  return b;
}();
// The length of 13 still matches, so only the comparison of the chunk name can refuse this one.
const Bytes kPngOtherFirstChunk = [] {
  Bytes b = pngHeader(640, 480);
  b[12] = 'g';  // "gHDR"
  return b;
}();

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores. The refusals aim at separate checks: JpegSegmentLongerThanFile claims 0x4000
// bytes where 4 remain, while JpegFrameCutShort has all 4 bytes it claims but falls below the 7 a
// frame needs to reach its width.
INSTANTIATE_TEST_SUITE_P(
    Headers, PictureSizeTest,
    testing::Values(
        SizeCase{"Png", pngHeader(640, 480), PictureFormat::Png, 640, 480},
        SizeCase{"PngHuge", pngHeader(60000, 70000), PictureFormat::Png, 60000, 70000},
        SizeCase{"PngZeroWidth", pngHeader(0, 480), std::nullopt},
        SizeCase{"PngBeyondItsLimit", pngHeader(0x80000000u, 1), std::nullopt},
        SizeCase{"PngCutShort", kPngCut, std::nullopt},
        SizeCase{"PngOtherFirstChunk", kPngOtherFirstChunk, std::nullopt},
        SizeCase{"JpegBaseline", concat({kSoi, kApp0, startOfFrame(0xc0, 800, 600)}),
                 PictureFormat::Jpeg, 800, 600},
        SizeCase{"JpegProgressive", concat({kSoi, startOfFrame(0xc2, 65535, 3)}),
                 PictureFormat::Jpeg, 65535, 3},
        SizeCase{"JpegTablesBeforeFrame", concat({kSoi, kApp0, kDht, startOfFrame(0xc1, 12, 34)}),
                 PictureFormat::Jpeg, 12, 34},
        SizeCase{"JpegFillBytes", concat({kSoi, {0xff, 0xff}, startOfFrame(0xc0, 5, 6)}),
                 PictureFormat::Jpeg, 5, 6},
        SizeCase{"JpegHeightAfterScan", concat({kSoi, startOfFrame(0xc0, 100, 0)}), std::nullopt},
        SizeCase{"JpegScanBeforeFrame", concat({kSoi, kApp0, kScan, startOfFrame(0xc0, 9, 9)}),
                 std::nullopt},
        SizeCase{"JpegSegmentLongerThanFile", concat({kSoi, {0xff, 0xe1, 0x40, 0x00, 1, 2}}),
                 std::nullopt},
        SizeCase{"JpegSegmentLengthBelowTwo", concat({kSoi, {0xff, 0xe1, 0x00, 0x01}}),
                 std::nullopt},
        SizeCase{"JpegFrameCutShort", concat({kSoi, {0xff, 0xc0, 0x00, 0x04, 8, 0}}),
                 std::nullopt},
        SizeCase{"JpegGarbageBetweenSegments", concat({kSoi, kApp0, {0x12}, startOfFrame(0xc0, 5, 6)}),
                 std::nullopt},
        SizeCase{"Gif", {'G', 'I', 'F', '8', '9', 'a', 10, 0, 10, 0}, std::nullopt},
        SizeCase{"Text", {'h', 'e', 'l', 'l', 'o'}, std::nullopt},
        SizeCase{"Empty", {}, std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

// The sizes read from the header are the ones the decoder finds, for files real encoders wrote.
TEST(PictureSizeOfEncodedFiles, AgreesWithTheDecoder) {
  // The sides differ, here and in the JPEG below, so a swapped width and height would fail.
  Image picture(37, 21, Colour::rgb(10, 200, 30));
  const std::optional<std::string> png = encodePng(picture);
  ASSERT_TRUE(png);

  ScratchFolder folder;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 53, 17, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  const std::string jpegPath = (folder.path() / "photo.jpg").string();
  ASSERT_EQ(IMG_SaveJPG(surface, jpegPath.c_str(), 80), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
  std::ifstream file(jpegPath, std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string jpeg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(jpeg.empty());

  for (const std::string& bytes : {*png, jpeg}) {
    const std::optional<PictureSize> size = sizeOf(bytes);
    // The decoder works on the very bytes that were measured, so both answers concern the same
    // file.
    const std::optional<Image> decoded = decodePicture(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(size);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(size->width, decoded->width());
    EXPECT_EQ(size->height, decoded->height());
  }
  EXPECT_EQ(sizeOf(*png)->format, PictureFormat::Png);
  EXPECT_EQ(sizeOf(jpeg)->format, PictureFormat::Jpeg);
}

}  // namespace
}  // namespace qv
