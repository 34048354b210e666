/*
 * Encodes text for URLs and form bodies and trims base addresses.
 */
#include "engine/net/url_text.h"

namespace qv {
namespace {

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string percentEncode(std::string_view text, std::string_view alsoEncode) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // A plain char may be negative, which would spoil the shift and the table index below. As
    // unsigned, the byte C3 gives "%C3".
    const auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c) && alsoEncode.find(ch) == std::string_view::npos) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::string formEncode(const std::vector<std::pair<std::string_view, std::string_view>>& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    // A field always adds at least "=", so an empty `out` means the first field, even when names
    // are empty.
    if (!out.empty()) out.push_back('&');
    out.append(percentEncode(name)).append("=").append(percentEncode(value));
  }
  return out;
}

// The result is a view into the caller's text; a text of slashes alone gives "".
std::string_view withoutTrailingSlashes(std::string_view base) {
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  return base;
}

}  // namespace qv
