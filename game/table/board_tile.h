#pragma once
// One tile of the laid-out board as plain values: what the board tile entity mirrors.

#include <array>
#include <optional>

#include "game/rules/board.h"
#include "game/rules/tile.h"

namespace qv::table {

using rules::LineKey;
using rules::Tile;

// Side slots of a tile, by direction: left 180, up 90, right 0, down 270.
inline constexpr int kSlotLeft = 0;
inline constexpr int kSlotUp = 1;
inline constexpr int kSlotRight = 2;
inline constexpr int kSlotDown = 3;
// A side that shows no pip (the long sides, or the spinner's sides that take no tile).
inline constexpr int kNoPip = -1;

struct BoardTile {
  Tile dominoe;
  // Indices into the laid-out board's tiles, -1 for none.
  int owner = -1;  // one step toward the centre
  int child = -1;  // one step away from it
  std::array<int, 4> pips{5, kNoPip, 6, kNoPip};
  std::array<double, 4> distances{};  // from the centre to the edge on each side
  int dir = 0;                         // the direction its line runs here; doubles hold it plus 90
  std::optional<LineKey> line_key;     // none for the centre tile
  bool endpoint = false;
  bool origin = false;
  bool spinner = false;
  int angle = 0;  // the drawing angle: 0, 90, 180 or 270
  double x = 0;
  double y = 0;
};

// The slot facing a direction (0, 90, 180, 270 degrees).
int Slot_ofDirection(int degrees);
// A direction brought into [0, 360).
int Direction_wrap(int degrees);

// Quarter turn counterclockwise, quarter turn clockwise, half turn: the angle, `dir` and both slot arrays.
void Dominoes_90plus(BoardTile& tile);
void Dominoes_90less(BoardTile& tile);
void Dominoes_180(BoardTile& tile);

}  // namespace qv::table
