#include "engine/gfx/picture_size.h"

#include <array>
#include <cstring>

namespace qv {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// PNG keeps sizes below 2^31 so that they fit a signed 32-bit number.
constexpr std::uint32_t kPngLargest = 0x7fffffffu;

std::uint32_t bigEndian32(std::span<const std::uint8_t> at) {
  return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
         (std::uint32_t{at[2]} << 8) | std::uint32_t{at[3]};
}

int bigEndian16(std::span<const std::uint8_t> at) { return (at[0] << 8) | at[1]; }

// The signature, then the IHDR chunk first of all: its length (13), its name, width, height.
std::optional<PictureSize> pngSize(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 4 + 4;
  if (bytes.size() < kHeaderEnd) return std::nullopt;
  if (bigEndian32(bytes.subspan(8)) != 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
    return std::nullopt;
  const std::uint32_t width = bigEndian32(bytes.subspan(16));
  const std::uint32_t height = bigEndian32(bytes.subspan(20));
  if (width == 0 || height == 0 || width > kPngLargest || height > kPngLargest) return std::nullopt;
  return PictureSize{PictureFormat::Png, static_cast<int>(width), static_cast<int>(height)};
}

// Start-of-frame markers, the ones that carry the picture's size: C0..CF except DHT (C4),
// JPG (C8) and DAC (CC).
bool isStartOfFrame(std::uint8_t marker) {
  return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// Markers that stand alone, with no length after them.
bool standsAlone(std::uint8_t marker) {
  return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8);
}

// Walks the segments after SOI up to the first start of frame; gives up at the scan (DA) or
// the end (D9), past which no size can come any more.
std::optional<PictureSize> jpegSize(std::span<const std::uint8_t> bytes) {
  std::size_t at = 2;
  while (at < bytes.size()) {
    if (bytes[at] != 0xff) return std::nullopt;
    while (at < bytes.size() && bytes[at] == 0xff) ++at;  // fill bytes before a marker
    if (at >= bytes.size()) return std::nullopt;
    const std::uint8_t marker = bytes[at++];
    if (standsAlone(marker)) continue;
    if (marker == 0xda || marker == 0xd9 || marker == 0x00) return std::nullopt;
    if (bytes.size() - at < 2) return std::nullopt;
    const int length = bigEndian16(bytes.subspan(at));
    if (length < 2 || bytes.size() - at < static_cast<std::size_t>(length)) return std::nullopt;
    if (isStartOfFrame(marker)) {
      if (length < 7) return std::nullopt;  // length, precision, height, width at the least
      const int height = bigEndian16(bytes.subspan(at + 3));
      const int width = bigEndian16(bytes.subspan(at + 5));
      if (width == 0 || height == 0) return std::nullopt;
      return PictureSize{PictureFormat::Jpeg, width, height};
    }
    at += static_cast<std::size_t>(length);
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureSize> pictureSize(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= kPngSignature.size() &&
      std::memcmp(bytes.data(), kPngSignature.data(), kPngSignature.size()) == 0)
    return pngSize(bytes);
  if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
    return jpegSize(bytes);
  return std::nullopt;
}

}  // namespace qv
