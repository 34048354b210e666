#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv::server {

// Ranking periods: the ISO week (from Monday 00:00 UTC), the calendar month (UTC), all time.
enum class ScorePeriod { Week, Month, Total };

std::optional<ScorePeriod> scorePeriodNamed(std::string_view name);  // "WEEK", "MONTH", "TOTAL"

// The key of the period of `period` kind that holds `ms`; equal keys mean the same period.
std::string scorePeriodKey(ScorePeriod period, std::int64_t ms);

}  // namespace qv::server
