/*
 * Stamps a JSON call with a uuid built from a time and a serial number, and with a hash of that
 * uuid under a secret. The hash does not cover the other fields. Equal times and serials give
 * equal uuids, so a caller must vary one of them.
 */
#include "bench/score_calls.h"

#include "engine/net/score_hash.h"
#include "server/core/time_text.h"

#include <chrono>
#include <cstdio>

namespace qv::bench {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;

// A uuid's time part: the UTC+4 wall time as 14 digits.
std::string uuidTime(std::int64_t utcMs) {
  // Shifting before the split lets the date roll over too: 22:30 UTC becomes 02:30 on the next
  // day.
  const std::int64_t wall = utcMs + 4 * 3'600'000;
  const server::CivilDate d = server::civilFromDays(wall / kDayMs);
  const std::int64_t inDay = wall % kDayMs;
  char text[32];
  std::snprintf(text, sizeof text, "%04lld%02u%02u%02lld%02lld%02lld",
                static_cast<long long>(d.year), d.month, d.day,
                static_cast<long long>(inDay / 3'600'000),
                static_cast<long long>(inDay / 60'000 % 60),
                static_cast<long long>(inDay / 1000 % 60));
  return text;
}

// The serial's base-36 digits at a fixed width of 32, so no two serials share a tail.
std::string uuidTail(std::int64_t serial) {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string tail(32, '0');
  // The lowest digit comes first: serial 36 gives "01" and then thirty zeros.
  for (std::size_t i = 0; i < tail.size() && serial > 0; ++i, serial /= 36) {
    tail[i] = kDigits[serial % 36];
  }
  return tail;
}

}  // namespace

std::int64_t wallClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

nlohmann::json signScoreCall(nlohmann::json body, std::int64_t utcMs, std::int64_t serial,
                             const std::string& secret) {
  const std::string uuid = uuidTime(utcMs) + "-" + uuidTail(serial);
  // `body` is a copy, so the caller's object stays unstamped and can be signed again with another
  // serial.
  body["uuid"] = uuid;
  body["hash"] = qv::scoreHash(uuid, secret);
  return body;
}

}  // namespace qv::bench
