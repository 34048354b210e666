#pragma once
// The daily reward schedule: ten days, the reward doubling each day from 5 points.

#include <cstdint>

namespace qv::game {

inline constexpr int kDailyRewardDays = 10;

// The reward of schedule row `row` (0 to 9): 5 x 2^row.
std::int64_t dailyRewardOf(int row);

// The row of a streak counted `count` days after its first (0 on the first day). A streak longer
// than the schedule stays on its last row.
int dailyRewardRow(int count);

}  // namespace qv::game
