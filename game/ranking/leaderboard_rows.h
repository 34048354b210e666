#pragma once
// What the points controller hands the leaderboard: the rows of one ranking reply, in the order
// they are shown, with a separator wherever the places jump.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace qv {
class Game;
}

namespace qv::game {

// One player's line of a ranking.
struct LeaderboardRow {
  std::int64_t userId = 0;
  std::string googleId;  // the sign-in uid the player logged in with
  std::string userName;
  std::string userCity;  // country code, may be empty
  std::int64_t userRating = 0;
  std::int64_t userPlace = 0;  // 1 = best
  // Places gained since the player's last look at this ranking (negative: lost); 0 except on
  // the player's own row.
  std::int64_t rating_update_dif = 0;
  // The player's own row (its googleId is the player's uid).
  bool own = false;

  friend bool operator==(const LeaderboardRow&, const LeaderboardRow&) = default;
};

// Marks a gap in the places between the item before it and the one after.
struct LeaderboardSeparator {
  friend bool operator==(const LeaderboardSeparator&, const LeaderboardSeparator&) = default;
};

using LeaderboardItem = std::variant<LeaderboardRow, LeaderboardSeparator>;
using LeaderboardItems = std::vector<LeaderboardItem>;

// Opens the leaderboard with `items`, or, when one is open, replaces its list with them and
// scrolls to the player's own row. `period` is "WEEK", "MONTH" or "TOTAL" (its tab is selected);
// `location` is the country code of a local ranking, "" for the worldwide one.
void Leaderboard_showRows(Game& game, const LeaderboardItems& items, const std::string& period,
                          const std::string& location);

// Whether a leaderboard is open (shown or waiting behind another pop-up).
bool Leaderboard_isOpen(Game& game);

// The location key of the open leaderboard's location button ("" worldwide, or when none is
// open): the weekly ranking that follows a delivery asks for that location.
std::string Leaderboard_location(Game& game);

// Closes every open leaderboard (a ranking that failed to load).
void Leaderboard_closeAll(Game& game);

}  // namespace qv::game
