#pragma once
// The board record laid out on the table as plain values: every tile placed and turned, the open
// ends, the origin and the spinner marked, long lines bent to stay on the table. The board tile
// entities mirror this; nothing here knows of entities.
//
// Geometry: room coordinates, x right and y down; directions in degrees counterclockwise on the screen,
// 0 right, 90 up. A point moved by r in direction a goes to (x + r cos a, y - r sin a).

#include <array>

#include "game/rules/board.h"
#include "game/rules/match_state.h"
#include "game/table/board_tile.h"

namespace qv::table {

struct LayoutArea {
  // The width of the unscaled tile picture (W); a tile on the table is W/2 long and W/4 wide.
  double tileWidth = 100;
  double centreX = 0;
  double centreY = 0;
  // Left and right edges of the table area in room coordinates; lines bend before they leave it.
  double bboxLeft = 0;
  double bboxRight = 0;

  // A line turns at its first tile (not a double) whose centre lies beyond the area's edge less
  // three quarters of W: that tile's outer end and the turned chain then stay inside the area, so
  // the camera never has to shrink the tiles to show a long line.
  double turnLeft() const { return bboxLeft + 3 * tileWidth / 4; }
  double turnRight() const { return bboxRight - 3 * tileWidth / 4; }
};

struct LaidOutBoard {
  // The tiles in the order they were created: the centre first, then "L", "R", "U", "D" outward.
  std::array<BoardTile, rules::kTileCount> tiles{};
  int count = 0;
  // The empty record: a start marker stands at the room centre instead of tiles.
  bool startMarker = false;
  // The record as laid out: the one given, re-rooted by the rules (Board_reroot) when it still held
  // its first double as played. A received state's record needs none, and stays as it is.
  rules::Board record;
  bool rerooted = false;
  int origin_ins = -1;   // kept by the controller only when set
  int spinner_ins = -1;  // likewise: without a spinner the controller keeps what it had
  // Swings made, each of which asks the camera to refit.
  int swings = 0;

  const BoardTile* begin() const { return tiles.data(); }
  const BoardTile* end() const { return tiles.data() + count; }
};

// Lays out the record; at most the 28 tiles of a set are placed. It only reads what it is given.
LaidOutBoard Dominoes_toGame(const rules::Board& record, bool spinner4, const LayoutArea& area);
LaidOutBoard Dominoes_toGame(const rules::MatchState& state, const LayoutArea& area);

// The centre tile at the room centre; returns its index, -1 when the board is full.
int Dominoes_createUnit_start(LaidOutBoard& board, Tile tile, const LayoutArea& area);
// The next tile of a line beside the previous one; returns its index, -1 when the board is full.
int Dominoes_createUnit(LaidOutBoard& board, Tile tile, int previous, LineKey key, const LayoutArea& area);

// Bends the arms of a board with a spinner: "U" and "D" after their first tile, "L" and "R" once past
// the table's margin and again three tiles later.
void Dominoes_toGame_order(LaidOutBoard& board, const LayoutArea& area);

// Swings everything attached beyond the tile by a quarter turn counterclockwise about the middle of
// its outer pip square (a tap on a board tile; the bends of the layout).
void Dominoes_children_girate(LaidOutBoard& board, int tile);

}  // namespace qv::table
