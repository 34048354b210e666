/*
 * Turns a moment into a text key, so that moments in the same UTC week or month share it, and
 * reads period names.
 */
#include "server/scores/score_periods.h"

#include "server/core/time_text.h"

namespace qv::server {

std::optional<ScorePeriod> scorePeriodNamed(std::string_view name) {
  if (name == "WEEK") return ScorePeriod::Week;
  if (name == "MONTH") return ScorePeriod::Month;
  if (name == "TOTAL") return ScorePeriod::Total;
  return std::nullopt;
}

std::string scorePeriodKey(ScorePeriod period, std::int64_t ms) {
  // Floors before 1970 too, where plain division would round up: ms = -1 gives day -1, not 0.
  const std::int64_t days = (ms >= 0 ? ms : ms - 86399999) / 86400000;
  switch (period) {
    case ScorePeriod::Week: {
      // 1970-01-01 was a Thursday: days + 3 counts from a Monday.
      const std::int64_t sinceMonday = ((days + 3) % 7 + 7) % 7;
      return "W" + std::to_string(days - sinceMonday);
    }
    case ScorePeriod::Month: {
      const CivilDate d = civilFromDays(days);
      // Months are numbered across years: January 2026 gives M24312.
      return "M" + std::to_string(d.year * 12 + d.month - 1);
    }
    case ScorePeriod::Total:
      break;
  }
  return "T";
}

}  // namespace qv::server
