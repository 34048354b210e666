#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace qv {

enum class PictureFormat { Png, Jpeg };

struct PictureSize {
  PictureFormat format = PictureFormat::Png;
  int width = 0;
  int height = 0;
};

// The width and height a PNG or JPEG says it has, read from its header alone, without decoding
// a pixel: a small file can decompress to gigabytes, so pictures from outside are measured
// before they are decoded. nullopt for anything else, for a header cut short, and for a zero
// size (a JPEG whose height is given only after its scan is refused too).
std::optional<PictureSize> pictureSize(std::span<const std::uint8_t> bytes);

}  // namespace qv
