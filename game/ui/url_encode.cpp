/*
 * Turns text into percent-encoded form byte by byte, so a space (0x20) becomes %20.
 */
#include "game/ui/url_encode.h"

namespace qv::game {
namespace {

bool keptAsIs(unsigned char c) {
  if (c < 33 || c > 126) return false;
  if (c == 33 || (c >= 39 && c <= 42) || c == 45 || c == 46 || c == 95) return true;
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string url_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    // Where char is signed, bytes from 0x80 up are negative; unsigned, they give hex digit indexes
    // from 0 to 15.
    const auto c = static_cast<unsigned char>(ch);
    if (keptAsIs(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

}  // namespace qv::game
