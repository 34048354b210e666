#pragma once

#include <string>
#include <string_view>

namespace qv::game {

// The file that keeps the player's place at the last ranking of `period` and `country`
// ("Leaderboard_" + country + period + ".dat"). The country comes from the server, so only two
// or three letters A-Z go into the name; anything else names the worldwide file.
std::string placeFileName(std::string_view country, std::string_view period);

}  // namespace qv::game
