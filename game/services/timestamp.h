#pragma once

#include <cstdint>
#include <string>

namespace qv::game {

// A date-time value: days since 30 December 1899 (UTC), the time of day as the fraction.
using DateTime = double;

// The value of 1970-01-01 00:00:00 UTC.
inline constexpr DateTime kUnixEpochDate = 25569.0;

DateTime timestamp_toDate_s(double seconds);
DateTime timestamp_toDate_ms(double milliseconds);
double timestamp_fromDate_s(DateTime date);
double timestamp_fromDate_ms(DateTime date);
// "YYYY-MM-DD HH:MM:SS" in UTC.
std::string timestamp_toString_s(double seconds);
std::string timestamp_toString_ms(double milliseconds);

struct DateParts {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};
// The calendar date and time of day of a date-time value (UTC), to the whole second.
DateParts date_parts(DateTime date);

}  // namespace qv::game
