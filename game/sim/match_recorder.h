#pragma once
// Self-played matches kept as match records, so that any of them can be watched like a played one.

#include <vector>

#include "game/history/match_record.h"
#include "game/sim/self_play.h"

namespace qv::sim {

class MatchRecorder final : public PositionObserver {
 public:
  // Every match is dated `dateMs` (self-play has no clock of its own).
  explicit MatchRecorder(std::int64_t dateMs = 0) : dateMs_(dateMs) {}

  void position(const rules::MatchState&, const rules::MatchState&) override {}
  void received(const nlohmann::json& document, const rules::Received& got) override;
  void matchEnded(const rules::MatchState& state, int winner) override;

  // The finished matches in the order played.
  const std::vector<history::MatchRecord>& matches() const { return matches_; }

 private:
  std::int64_t dateMs_;
  std::vector<history::HandRecord> hands_;
  std::vector<history::MatchRecord> matches_;
};

// What the end of a match shows for a seat: the score under All Fives, the pips left otherwise.
int Seat_finalTotal(const rules::MatchState& state, int seat);

}  // namespace qv::sim
