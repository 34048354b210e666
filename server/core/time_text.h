#pragma once

#include <cstdint>
#include <string>

namespace qv::server {

// "2024-05-01T12:00:00.123Z" for a time in milliseconds since 1970 (UTC).
std::string isoTime(std::int64_t ms);

// Days since 1970-01-01 of a calendar date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day);

struct CivilDate {
  std::int64_t year;
  unsigned month;  // 1..12
  unsigned day;    // 1..31
};
CivilDate civilFromDays(std::int64_t days);

}  // namespace qv::server
