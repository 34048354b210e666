#pragma once
// Whether today's daily reward is due, from the server's time and the day of the last check.

#include <cstdint>
#include <optional>

namespace qv::game {

// The day of the year (1 to 366) of `utcMs` in UTC.
int dayOfYearUtc(std::int64_t utcMs);

struct DayCheck {
  bool breakStreak = false;  // a day was missed: the streak starts again
  bool reward = false;       // open the daily reward
  friend bool operator==(const DayCheck&, const DayCheck&) = default;
};

// `storedDay` is the day of the last check, nullopt when there was none. The first day of a
// year always continues the streak, whatever day was stored.
DayCheck checkDay(std::optional<int> storedDay, int today);

}  // namespace qv::game
