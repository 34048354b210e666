/*
 * Builds a list from a tile mask and totals a list's pips.
 */
#include "game/rules/tile_list.h"

#include <bit>

namespace qv::rules {

TileList TileList_fromMask(std::uint32_t mask) {
  TileList list;
  // Bits 28 to 31 stand for no tile, and fromIndex would clamp them to "66".
  mask &= kFullSetMask;
  while (mask != 0) {
    list.push_back(Tile::fromIndex(std::countr_zero(mask)));
    mask &= mask - 1;
  }
  return list;
}

int TileList_pipTotal(const TileList& tiles) {
  int total = 0;
  for (Tile t : tiles) total += t.pipTotal();
  return total;
}

}  // namespace qv::rules
