/*
 * Day numbers carry no year, so the streak rule compares bare numbers and treats day 1 as a
 * special case.
 */
#include "game/ranking/day_check.h"

#include <chrono>

namespace qv::game {

int dayOfYearUtc(std::int64_t utcMs) {
  using namespace std::chrono;
  const sys_days day = floor<days>(sys_time<milliseconds>{milliseconds(utcMs)});
  const year_month_day date{day};
  return static_cast<int>((day - sys_days{date.year() / January / 1}).count()) + 1;
}

DayCheck checkDay(std::optional<int> storedDay, int today) {
  DayCheck check;
  // With 100 stored, today 100 or 101 keeps the streak and 103 breaks it.
  check.breakStreak = storedDay && today != 1 && *storedDay != today && *storedDay != today - 1;
  check.reward = !storedDay || check.breakStreak || *storedDay != today;
  return check;
}

}  // namespace qv::game
