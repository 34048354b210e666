#pragma once
// Which rows of a ranking reply the leaderboard shows: the leading ten, the player's own row
// with five places either side, and a separator wherever the places jump.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/ranking/leaderboard_rows.h"

namespace qv::game {

inline constexpr std::size_t kLeaderboardTopRows = 10;
inline constexpr std::int64_t kLeaderboardAroundOwn = 5;

// The place of the first row whose googleId is `uid` (never for an empty uid).
std::optional<std::int64_t> ownPlace(const std::vector<LeaderboardRow>& rows, std::string_view uid);

// Places gained since the place stored at the last look (0 when there was none).
std::int64_t placeChange(std::optional<std::int64_t> storedPlace, std::int64_t place);

// The items to show, in order; the own row is marked and carries `ownPlaceChange`.
LeaderboardItems selectLeaderboardRows(const std::vector<LeaderboardRow>& rows, std::string_view uid,
                                       std::int64_t ownPlaceChange);

}  // namespace qv::game
