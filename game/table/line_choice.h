#pragma once
// Where a hand tile released over the table goes: the nearest open end that takes it, or the only
// one that does, by the rules' order of the open ends.

#include <optional>
#include <span>

#include "game/rules/board.h"
#include "game/rules/open_ends.h"

namespace qv::game {

// An open end of the chain as the hand sees it: its GUI position.
struct EndOnScreen {
  rules::OpenEnd end;
  double guiX = 0;
  double guiY = 0;
};

// Within this many GUI pixels of the best end a drop goes there.
inline constexpr double kDropReach = 200;

// The line for a tile dropped at (dropX, dropY) in GUI pixels, or none when the drop is too far
// from every end that takes it. `ends` are listed in the rules' order (Dominoe_getEndpoints_ins).
// On the empty board the line is "L".
std::optional<rules::LineKey> Dominoes_chooseLine(const rules::Board& board, bool spinner4,
                                                  rules::Tile tile, std::span<const EndOnScreen> ends,
                                                  double dropX, double dropY);

}  // namespace qv::game
