#pragma once
// A finished match goes into the local history from the one place every match ends, the winner
// pop-up, whether it was played against the CPU or online: what the controller received, and how
// it ended.

#include <cstdint>
#include <string>
#include <vector>

#include "game/history/match_record.h"
#include "game/rules/match_state.h"

namespace qv {
class DataFolder;
}

namespace qv::game {

class Dominoes_controller;

// How the match ended, as the winner pop-up shows it.
struct MatchOutcome {
  std::string winnerUid;
  // Every seat in turn order: id, shown nickname and final total.
  std::vector<history::SeatRecord> seats;
  int leaderboardPoints = 0;
  // The stage against the CPU, or the room of an online match (then stage 0).
  int stage = 0;
  std::string room;
};

// The record of a finished match from the controller's documents (every hand, as received).
history::MatchRecord Match_record(rules::Rules rules, const std::vector<history::HandRecord>& hands,
                                  const std::string& localUid, const MatchOutcome& outcome, std::int64_t dateMs);

// Puts the finished match in front of the history in the data folder. False, with a log line, when
// it cannot be kept; the match goes on either way.
bool Match_recordFinished(const DataFolder& files, rules::Rules rules, const std::vector<history::HandRecord>& hands,
                          const std::string& localUid, const MatchOutcome& outcome, std::int64_t dateMs);

// The same for the controller's match, dated by the game's clock.
bool Match_recordFinished(const Dominoes_controller& controller, const MatchOutcome& outcome);

}  // namespace qv::game
