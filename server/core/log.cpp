/*
 * Builds each log line in full before taking the mutex, so lines from several threads do not mix
 * and the lock covers just the write and the flush. Request errors go through logLine too, which
 * stamps them and replaces control characters.
 */
#include "server/core/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace qv::server {
namespace {

std::mutex& logMutex() {
  static std::mutex m;
  return m;
}

std::string timeStamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

// Control characters from request data must not break the one-line format.
std::string printable(std::string_view s) {
  // Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable.
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) out.push_back(c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c));
  return out;
}

}  // namespace

void logLine(std::string_view text) {
  const std::string line = timeStamp() + " " + printable(text) + "\n";
  std::lock_guard lock(logMutex());
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void logRequestError(std::string_view method, std::string_view target, unsigned status,
                     std::string_view reason) {
  // Without a '?' this is npos and the whole target is kept; "/a?b=c" is logged as "/a".
  const auto query = target.find('?');
  const std::string_view path = target.substr(0, query);
  std::string line;
  line.append(method).append(" ").append(path.substr(0, 200)).append(" ");
  line.append(std::to_string(status)).append(" ").append(reason.substr(0, 200));
  logLine(line);
}

}  // namespace qv::server
