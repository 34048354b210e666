#pragma once
// What every state the rules accept or produce must hold, checked by the rules' fuzz targets.

#include <bit>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "game/rules/board.h"
#include "game/rules/match_state.h"

namespace qv::fuzz {

// The tiles the record's lines name, counted from the pips rather than from the record's mask: the
// centre tile, then every neighbouring pair along each line. Each tile at most once.
inline std::uint32_t Fuzz_tilesOfLines(const rules::Board& board) {
  if (board.empty()) return 0;
  std::uint32_t seen = board.centre().bit();
  for (const rules::Line& line : board.lines) {
    for (int i = 0; i + 1 < line.size(); ++i) {
      const std::uint32_t bit = line.tileAt(i).bit();
      FUZZ_CHECK((seen & bit) == 0, "a tile lies twice on the board");
      seen |= bit;
    }
  }
  return seen;
}

// No tile in two places: hands apart from one another and from the board, the board's mask the
// tiles its lines name. Returns the tiles in hands and on the board.
inline std::uint32_t Fuzz_checkTilesApart(const rules::MatchState& state) {
  const std::uint32_t onBoard = Fuzz_tilesOfLines(state.match);
  FUZZ_CHECK(onBoard == state.match.tiles, "the board's tile mask differs from its lines");
  FUZZ_CHECK(std::popcount(onBoard) == rules::Board_tileCount(state.match), "the board's tile count is wrong");
  std::uint32_t held = onBoard;
  for (const rules::Seat& seat : state.players()) {
    FUZZ_CHECK(std::popcount(seat.hand.mask()) == seat.hand.size(), "a hand's mask differs from its tiles");
    FUZZ_CHECK((held & seat.hand.mask()) == 0, "a tile is in a hand and elsewhere too");
    held |= seat.hand.mask();
  }
  return held;
}

}  // namespace qv::fuzz
