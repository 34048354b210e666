/*
 * Names the platform chosen at compile time and hands web addresses to an opener program. An
 * address is checked in full before a process is started, and a refused one only leaves a line on
 * stderr. The opener gets the address as a single argument.
 */
#include "engine/sys/system.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/sys/child_process.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace qv {

namespace {

constexpr std::size_t kMaxAddressLength = 4096;

// Only the text is folded, and only for ASCII letters, so the prefix must be given in lower case.
bool startsWithIgnoringCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

std::size_t schemeLength(const std::string& url) {
  if (startsWithIgnoringCase(url, "https://")) return 8;
  if (startsWithIgnoringCase(url, "http://")) return 7;
  return 0;
}

// The characters of RFC 3986 and UTF-8 bytes; no controls, spaces, quotes or angle brackets.
bool isAddressByte(unsigned char byte) {
  if (byte >= 0x80) return true;
  if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')) {
    return true;
  }
  // strchr also finds the string's closing zero, so a zero byte has to be ruled out separately.
  return std::strchr("-._~:/?#[]@!$&'()*+,;=%", byte) != nullptr && byte != '\0';
}

}  // namespace

std::string platformName() {
#if defined(__ANDROID__)
  return "android";
#elif defined(__EMSCRIPTEN__)
  return "browser";
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
  return "ios";
#else
  return "macos";
#endif
#elif defined(_WIN32)
  return "windows";
#else
  return "linux";
#endif
}

// The scheme must come first, so an accepted address never starts with a dash that the opener
// could take for an option.
bool isOpenableAddress(const std::string& url) {
  const std::size_t scheme = schemeLength(url);
  if (scheme == 0 || url.size() == scheme || url.size() > kMaxAddressLength) return false;
  for (char c : url) {
    if (!isAddressByte(static_cast<unsigned char>(c))) return false;
  }
  const char first = url[scheme];
  return first != '/' && first != '?' && first != '#';  // there must be a host
}

bool openAddressWith(const std::string& url, const std::string& opener) {
  if (!isOpenableAddress(url)) {
    std::fprintf(stderr, "quorvel: open address: refused an address that is not plain http(s)\n");
    return false;
  }
  std::unique_ptr<ChildProcess> child = ChildProcess::start({opener, url}, {}, "open address");
  if (!child) return false;
  child->detach();
  return true;
}

bool openAddress(const std::string& url) { return openAddressWith(url, "xdg-open"); }

}  // namespace qv
