/*
 * Picks the nearest open end that takes the dropped tile, then has the rules turn that end into a
 * line.
 */
#include "game/table/line_choice.h"

#include <cmath>

namespace qv::game {

std::optional<rules::LineKey> Dominoes_chooseLine(const rules::Board& board, bool spinner4, rules::Tile tile,
                                                  std::span<const EndOnScreen> ends, double dropX, double dropY) {
  if (board.empty()) return rules::LineKey::L;
  double bestDistance = 999999;
  int nearerCount = 0;
  const EndOnScreen* best = nullptr;
  for (const EndOnScreen& e : ends) {
    if (!rules::Dominoe_canEndpointMatch(board, e.end, tile)) continue;
    const double d = std::hypot(e.guiX - dropX, e.guiY - dropY);
    if (d < bestDistance) {
      // Counts improvements on the best distance, not fitting ends, so order matters beyond
      // kDropReach: distances 250 then 300 count 1 and are accepted, 300 then 250 count 2 and give
      // none.
      ++nearerCount;
      bestDistance = d;
      best = &e;
    }
  }
  if (!best || (bestDistance >= kDropReach && nearerCount != 1)) return std::nullopt;
  return rules::Dominoes_endpointLineKey(board, spinner4, best->end, tile);
}

}  // namespace qv::game
