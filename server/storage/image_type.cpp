/*
 * Recognises a picture by its leading signature alone; the bytes after it are not examined.
 */
#include "server/storage/image_type.h"

namespace qv::server {

std::optional<std::string> imageContentType(std::string_view bytes) {
  static constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
  static constexpr std::string_view kJpeg("\xff\xd8\xff", 3);
  // The comparison is strict: a bare signature with nothing after it is refused.
  if (bytes.size() > kPng.size() && bytes.substr(0, kPng.size()) == kPng) return "image/png";
  if (bytes.size() > kJpeg.size() && bytes.substr(0, kJpeg.size()) == kJpeg) return "image/jpeg";
  return std::nullopt;
}

}  // namespace qv::server
