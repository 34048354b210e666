/*
 * Finds where the chain can be extended and which line a dropped tile joins. A line counts as an
 * outer end once it holds a tile; until then its place is taken by the centre tile, which stays
 * open while a playable side is bare. Listing the ends does not look at the tile: matching pips
 * and choosing the line are separate steps on the same record.
 */
#include "game/rules/open_ends.h"

namespace qv::rules {

namespace {

bool anyLineWithoutTile(const Board& board, bool spinner4) {
  for (LineKey k : kLineKeys) {
    const bool side = k == LineKey::U || k == LineKey::D;
    // U and D take tiles only with spinner4, so a bare one must not keep the spinner open
    // otherwise.
    if ((side && !spinner4) || !board.has(k)) continue;
    if (!board.line(k).holdsTile()) return true;
  }
  return false;
}

}  // namespace

OpenEndList Dominoe_getEndpoints_ins(const Board& board, bool spinner4) {
  OpenEndList out;
  if (board.empty()) return out;
  // A lone first tile is open; otherwise the centre is open while one of its playable sides is free.
  const int count = board.spinner ? kLineCount : 2;
  for (int i = 0; i < count; ++i) {
    if (board.lines[i].holdsTile()) out.add(OpenEnd::atLine(kLineKeys[i]));
  }
  if (out.empty() || anyLineWithoutTile(board, board.spinner && spinner4)) out.add(OpenEnd::atCentre());
  return out;
}

bool Dominoe_canEndpointMatch(const Board& board, OpenEnd end, Tile tile) {
  if (board.empty()) return false;
  if (!end.centre) return board.has(end.line) && tile.shows(board.line(end.line).back());
  // The spinner is a double, so either half gives its pip.
  if (board.spinner) return tile.shows(board.spinner->lo());
  const bool leftFree = !board.line(LineKey::L).holdsTile();
  const bool rightFree = !board.line(LineKey::R).holdsTile();
  // Each half of the origin serves one side: with 35, L needs a 3 and R a 5, and a side that has a
  // tile no longer counts.
  return (leftFree && tile.shows(board.origin.lo())) || (rightFree && tile.shows(board.origin.hi()));
}

OpenEndList Dominoes_getEndpointMatchs(const Board& board, bool spinner4, Tile tile) {
  OpenEndList out;
  for (OpenEnd e : Dominoe_getEndpoints_ins(board, spinner4)) {
    if (Dominoe_canEndpointMatch(board, e, tile)) out.add(e);
  }
  return out;
}

Tile OpenEnd_tile(const Board& board, OpenEnd end) {
  if (end.centre || !board.has(end.line)) return board.centre();
  return board.line(end.line).lastTile();
}

LineKey Dominoes_endpointLineKey(const Board& board, bool spinner4, OpenEnd end, Tile tile) {
  if (!end.centre) return end.line;
  if (board.spinner) {
    for (LineKey k : kLineKeys) {
      const bool side = k == LineKey::U || k == LineKey::D;
      if ((side && !spinner4) || !board.has(k)) continue;
      if (!board.line(k).holdsTile()) return k;
    }
    return LineKey::L;
  }
  // The tile is not checked here: on origin 35 any tile without a 5 gets L, even one without a 3,
  // so Dominoe_canEndpointMatch has to be asked first.
  return tile.shows(board.origin.hi()) ? LineKey::R : LineKey::L;
}

}  // namespace qv::rules
