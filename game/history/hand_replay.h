#pragma once
// A recorded hand taken apart into the steps a player watches: the deal, then every tile drawn,
// played or passed on, each with who made it, what it scored and the table it left.

#include <optional>
#include <vector>

#include "game/history/match_record.h"
#include "game/rules/match_state.h"
#include "game/rules/result.h"
#include "game/rules/tile.h"

namespace qv::history {

enum class StepKind { Deal, Draw, Play, Pass };

struct ReplayStep {
  StepKind kind = StepKind::Deal;
  int seat = -1;  // -1 for the deal
  std::optional<rules::Tile> tile;  // the tile drawn or played
  int points = 0;                   // what a play scored (All Fives)
  // The match after the step, as the table held it: record re-rooted, every hand.
  rules::MatchState state;
};

struct HandReplay {
  // steps[0] is the deal; never empty.
  std::vector<ReplayStep> steps;

  const rules::MatchState& dealt() const { return steps.front().state; }
  const rules::MatchState& final() const { return steps.back().state; }
};

// Reads the hand's documents in order through the rules, as the table received them; the tiles a
// seat drew before its move are those its next hand holds that its last one did not.
rules::Result<HandReplay> HandReplay_of(const HandRecord& hand);

}  // namespace qv::history
