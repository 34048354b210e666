#pragma once
// The local history of finished matches, newest first, as one value: what the history file holds
// and the list screen shows.

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "game/history/match_record.h"

namespace qv::history {

inline constexpr std::size_t kHistoryKept = 200;

struct MatchHistory {
  std::vector<MatchRecord> matches;  // newest first
};

// Puts the match in front; the oldest beyond the kept number go.
void MatchHistory_add(MatchHistory& history, MatchRecord record);

// The indices into `matches` of those played under the rules (all of them for none), newest first.
std::vector<std::size_t> MatchHistory_filter(const MatchHistory& history, std::optional<rules::Rules> rules);

nlohmann::json MatchHistory_toJson(const MatchHistory& history);
// A history whose form is wrong is refused whole; one damaged match would mean the file was not
// written by this program.
rules::Result<MatchHistory> MatchHistory_fromJson(const nlohmann::json& value);

}  // namespace qv::history
