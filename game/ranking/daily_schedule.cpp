/*
 * Both functions clamp what they are given to rows 0 to 9, so a negative or oversized number still
 * picks a real row.
 */
#include "game/ranking/daily_schedule.h"

#include <algorithm>

namespace qv::game {

std::int64_t dailyRewardOf(int row) {
  return std::int64_t{5} << std::clamp(row, 0, kDailyRewardDays - 1);
}

int dailyRewardRow(int count) { return std::clamp(count, 0, kDailyRewardDays - 1); }

}  // namespace qv::game
