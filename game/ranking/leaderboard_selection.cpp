/*
 * Turns a ranking reply into the list the leaderboard shows. selectLeaderboardRows finds the
 * player's row by uid, lets selectedIndices choose positions, then copies those rows out and puts
 * separators between them. Nothing is sorted, so the items keep the order of the reply.
 */
#include "game/ranking/leaderboard_selection.h"

#include <algorithm>

namespace qv::game {
namespace {

std::optional<std::size_t> ownIndex(const std::vector<LeaderboardRow>& rows, std::string_view uid) {
  // An empty uid would otherwise match a row whose googleId is blank.
  if (uid.empty()) return std::nullopt;
  const auto it = std::find_if(rows.begin(), rows.end(),
                               [&](const LeaderboardRow& row) { return row.googleId == uid; });
  if (it == rows.end()) return std::nullopt;
  return static_cast<std::size_t>(it - rows.begin());
}

// Indices into `rows`, in the order they are shown.
std::vector<std::size_t> selectedIndices(const std::vector<LeaderboardRow>& rows,
                                         std::optional<std::size_t> own) {
  std::vector<std::size_t> selected;
  for (std::size_t i = 0; i < rows.size() && i < kLeaderboardTopRows; ++i) selected.push_back(i);
  if (!own) return selected;
  const std::int64_t place = rows[*own].userPlace;
  // The leading rows go by position, these by place. Starting after them keeps a row from being
  // taken twice: for place 8 the window is 3 to 13, and in an unbroken ranking this loop adds only
  // 11, 12 and 13.
  for (std::size_t i = kLeaderboardTopRows; i < rows.size(); ++i) {
    const std::int64_t p = rows[i].userPlace;
    if (p >= place - kLeaderboardAroundOwn && p <= place + kLeaderboardAroundOwn) selected.push_back(i);
  }
  return selected;
}

}  // namespace

std::optional<std::int64_t> ownPlace(const std::vector<LeaderboardRow>& rows, std::string_view uid) {
  const auto own = ownIndex(rows, uid);
  if (!own) return std::nullopt;
  return rows[*own].userPlace;
}

std::int64_t placeChange(std::optional<std::int64_t> storedPlace, std::int64_t place) {
  return storedPlace ? *storedPlace - place : 0;
}

LeaderboardItems selectLeaderboardRows(const std::vector<LeaderboardRow>& rows, std::string_view uid,
                                       std::int64_t ownPlaceChange) {
  const auto own = ownIndex(rows, uid);
  LeaderboardItems items;
  std::int64_t previousPlace = 0;
  for (const std::size_t i : selectedIndices(rows, own)) {
    LeaderboardRow row = rows[i];
    // Starting from 0 lets a list that begins at place 1 open without a separator, while one that
    // begins at place 3 gets one first.
    if (row.userPlace - 1 != previousPlace) items.emplace_back(LeaderboardSeparator{});
    if (own && i == *own) {
      row.own = true;
      row.rating_update_dif = ownPlaceChange;
    }
    previousPlace = row.userPlace;
    items.emplace_back(std::move(row));
  }
  return items;
}

}  // namespace qv::game
