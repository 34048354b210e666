// The header reader of outside pictures. Whatever the bytes, it ends without reading past
// them; a size it finds is positive and within the format's own limits, and it is read from
// the header alone: bytes added after the input never change a size already found.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "engine/gfx/picture_size.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The last byte says how much of the rest is the picture; what follows it is the addition.
  if (size == 0) return 0;
  const std::size_t cut = (size - 1) * data[size - 1] / 255;
  const std::vector<std::uint8_t> picture(data, data + cut);
  const std::vector<std::uint8_t> longer(data, data + size - 1);

  const auto found = qv::pictureSize(picture);
  if (!found) return 0;
  FUZZ_CHECK(found->width > 0 && found->height > 0, "a size found is positive");
  if (found->format == qv::PictureFormat::Jpeg)
    FUZZ_CHECK(found->width <= 65535 && found->height <= 65535, "a JPEG side fits 16 bits");
  FUZZ_CHECK(picture.size() >= 8 || found->format == qv::PictureFormat::Jpeg,
             "a PNG size comes after its signature");

  const auto again = qv::pictureSize(longer);
  FUZZ_CHECK(again && again->format == found->format && again->width == found->width &&
                 again->height == found->height,
             "bytes after the header do not change the size");
  return 0;
}
