/*
 * Keeps a list of matches newest first and within a fixed number, picks matches by rules, and
 * turns the list into JSON and back. The order is that of insertion; dates are not compared, so
 * callers must add matches as they finish.
 */
#include "game/history/match_history.h"

#include "game/rules/json_text.h"

namespace qv::history {

void MatchHistory_add(MatchHistory& history, MatchRecord record) {
  history.matches.insert(history.matches.begin(), std::move(record));
  if (history.matches.size() > kHistoryKept) history.matches.resize(kHistoryKept);
}

std::vector<std::size_t> MatchHistory_filter(const MatchHistory& history, std::optional<rules::Rules> rules) {
  std::vector<std::size_t> shown;
  for (std::size_t i = 0; i < history.matches.size(); ++i)
    if (!rules || history.matches[i].rules == *rules) shown.push_back(i);
  return shown;
}

nlohmann::json MatchHistory_toJson(const MatchHistory& history) {
  nlohmann::json matches = nlohmann::json::array();
  for (const MatchRecord& record : history.matches) matches.push_back(MatchRecord_toJson(record));
  return {{"matches", std::move(matches)}};
}

rules::Result<MatchHistory> MatchHistory_fromJson(const nlohmann::json& value) {
  const nlohmann::json* matches = rules::Json_member(value, "matches");
  if (!matches || !matches->is_array()) return rules::Error{"the history holds no \"matches\" list"};
  MatchHistory history;
  for (const nlohmann::json& match : *matches) {
    auto record = MatchRecord_fromJson(match);
    if (!record) return rules::Error{"match " + std::to_string(history.matches.size()) + ": " + record.error()};
    // Matches past the 200th are still read, so a damaged one there refuses the list, but they are
    // not kept. In a list that is newest first, those are the oldest.
    if (history.matches.size() < kHistoryKept) history.matches.push_back(std::move(record).value());
  }
  return history;
}

}  // namespace qv::history
