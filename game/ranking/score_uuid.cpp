/*
 * Makes the uuid text from a time and a seed. The time is moved four hours ahead and then split as
 * if it were UTC, which needs no time zone data. The same time and seed give the same uuid within
 * one standard library, as the distribution's results are left to the library.
 */
#include "game/ranking/score_uuid.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <string_view>

namespace qv::game {
namespace {

constexpr std::int64_t kUtcPlus4Ms = 4LL * 3600 * 1000;

// The 37 characters of the random part; "ñ" is two bytes of UTF-8.
constexpr std::array<std::string_view, 37> kAlphabet = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "\xC3\xB1", "o", "p", "q", "r",
    "s", "t", "u", "v", "w", "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

}  // namespace

std::string scoreUuidTime(std::int64_t utcMs) {
  using namespace std::chrono;
  const sys_time<milliseconds> at{milliseconds(utcMs + kUtcPlus4Ms)};
  // Rounds down, not towards zero, so the time of day stays positive for times before 1970 as
  // well.
  const sys_days day = floor<days>(at);
  const year_month_day date{day};
  const hh_mm_ss<milliseconds> clock{at - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02u%02d%02d%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

std::string scoreUuid(std::int64_t utcMs, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string uuid = scoreUuidTime(utcMs) + "-";
  // Counts characters, not bytes: the uuid has 14 + 1 + 32 = 47 characters, and each "ñ" drawn
  // adds one more byte.
  for (int i = 0; i < kScoreUuidRandomChars; ++i) uuid += kAlphabet[pick(random)];
  return uuid;
}

}  // namespace qv::game
