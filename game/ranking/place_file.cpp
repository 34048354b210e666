/*
 * Builds the name of a place file, where a country counts only if each of its characters passes a
 * check: "RU" and "WEEK" give "Leaderboard_RUWEEK.dat", "ru" and "WEEK" give
 * "Leaderboard_WEEK.dat".
 */
#include "game/ranking/place_file.h"

#include <algorithm>

namespace qv::game {
namespace {

bool isCountryCode(std::string_view code) {
  return code.size() >= 2 && code.size() <= 3 &&
         std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace

std::string placeFileName(std::string_view country, std::string_view period) {
  std::string name = "Leaderboard_";
  if (isCountryCode(country)) name += country;
  name += period;
  name += ".dat";
  return name;
}

}  // namespace qv::game
