/*
 * Plain number formatting for a ranking row, with no state and no drawing.
 */
#include "game/ranking/leaderboard_figures.h"

namespace qv::game {
namespace {

constexpr std::int64_t kFullSizeBelow = 10000;
constexpr std::int64_t kSmallerBelow = 100000;
constexpr std::int64_t kSplitFrom = 1000;

}  // namespace

double Leaderboard_placeScale(std::int64_t place) {
  if (place < kFullSizeBelow) return 1;
  if (place < kSmallerBelow) return 0.7;
  return 0.6;
}

std::optional<SplitRating> Leaderboard_splitRating(std::int64_t rating) {
  // Negative ratings also end here, so the remainder below is never negative.
  if (rating < kSplitFrom) return std::nullopt;
  std::string low = std::to_string(rating % kSplitFrom);
  // 12005 leaves 5, which gets two zeros in front: "12" over "005".
  low.insert(0, 3 - low.size(), '0');
  return SplitRating{rating / kSplitFrom, low};
}

std::string Leaderboard_placeChangeText(std::int64_t change) {
  if (change > 0) return "+" + std::to_string(change);
  // The minus sign comes with the number itself.
  if (change < 0) return std::to_string(change);
  return {};
}

}  // namespace qv::game
