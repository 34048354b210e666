/*
 * Converts between Unix time, in seconds or milliseconds, and day-count date values, and splits
 * such a value into calendar fields in UTC. The millisecond forms rescale and call the second
 * forms; text output passes through the date value and date_parts.
 */
#include "game/services/timestamp.h"

#include <cmath>
#include <cstdio>

namespace qv::game {
namespace {

constexpr double kSecondsPerDay = 86400;

// Days since 1970-01-01 to the proleptic Gregorian date (H. Hinnant's civil_from_days).
void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
  // Counts from 0000-03-01, so the leap day ends its year. Day 0 becomes 719468: era 4, yoe 369,
  // doy 306, mp 10, which gives 1 January, and the year moves from 1969 to 1970.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2 ? 1 : 0));
}

}  // namespace

DateTime timestamp_toDate_s(double seconds) { return kUnixEpochDate + seconds / kSecondsPerDay; }
DateTime timestamp_toDate_ms(double milliseconds) { return timestamp_toDate_s(milliseconds / 1000); }
double timestamp_fromDate_s(DateTime date) { return (date - kUnixEpochDate) * kSecondsPerDay; }
double timestamp_fromDate_ms(DateTime date) { return timestamp_fromDate_s(date) * 1000; }

DateParts date_parts(DateTime date) {
  // Rounding comes before the split, so a fraction just short of a second carries through minutes,
  // hours and date.
  const auto total = static_cast<std::int64_t>(std::llround(timestamp_fromDate_s(date)));
  std::int64_t days = total / 86400;
  std::int64_t rest = total % 86400;
  // Division truncates toward zero: -1 second gives rest -1, corrected to 86399 on the day before,
  // 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  DateParts p;
  civilFromDays(days, p.year, p.month, p.day);
  p.hour = static_cast<int>(rest / 3600);
  p.minute = static_cast<int>(rest / 60 % 60);
  p.second = static_cast<int>(rest % 60);
  return p;
}

std::string timestamp_toString_s(double seconds) {
  DateParts p = date_parts(timestamp_toDate_s(seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day,
                p.hour, p.minute, p.second);
  return text;
}

std::string timestamp_toString_ms(double milliseconds) {
  return timestamp_toString_s(milliseconds / 1000);
}

}  // namespace qv::game
