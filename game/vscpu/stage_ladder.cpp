/*
 * Derives each answer from the numbers passed in and stores nothing, so callers must look up the
 * progress themselves.
 */
#include "game/vscpu/stage_ladder.h"

namespace qv::game {

bool Stage_valid(int stage) { return stage >= 1 && stage <= kStageCount; }

bool Stage_unlocked(int stage, int highestWon) {
  return Stage_valid(stage) && (stage == 1 || stage - 1 <= highestWon);
}

std::optional<int> Stage_current(int highestWon) {
  // A negative value counts as nothing won. 24 gives 25, which fails the range check and becomes
  // none.
  const int next = highestWon < 0 ? 1 : highestWon + 1;
  if (!Stage_valid(next)) return std::nullopt;
  return next;
}

std::array<bool, 3> Stage_cpuSeats(int stage) { return {true, stage > 4, stage > 8}; }

}  // namespace qv::game
