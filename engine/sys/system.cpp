#include "engine/sys/system.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

extern char** environ;

namespace qv {

namespace {

constexpr std::size_t kMaxAddressLength = 4096;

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
  return std::strchr("-._~:/?#[]@!$&'()*+,;=%", byte) != nullptr && byte != '\0';
}

// Reaps the child off the frame thread, so neither a zombie nor a wait is left behind.
void reapInBackground(pid_t child) {
  std::thread([child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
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
  std::vector<char*> argv{const_cast<char*>(opener.c_str()), const_cast<char*>(url.c_str()),
                          nullptr};
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The opener starts with a clean signal state whatever the game has blocked.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t child = 0;
  int error = posix_spawnp(&child, opener.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    std::fprintf(stderr, "quorvel: open address: cannot start %s: %s\n", opener.c_str(),
                 std::strerror(error));
    return false;
  }
  reapInBackground(child);
  return true;
}

bool openAddress(const std::string& url) { return openAddressWith(url, "xdg-open"); }

}  // namespace qv
