/*
 * Turns a board record into placed tiles in two passes. The first re-roots a copy of the record,
 * puts the spinner or the first tile at the centre, and grows each line straight outward, each
 * tile placed from the one before it; it then marks open ends, spinner and origin. The second
 * bends the lines by swinging everything beyond a chosen tile. The passes share the `owner` and
 * `child` indices into the tile array, and the bends must come last because they move chains that
 * are already complete.
 */
#include "game/table/board_layout.h"

#include <cmath>

namespace qv::table {

using rules::Board;
using rules::Line;

namespace {

struct Vec {
  double x, y;
};

// Screen-space unit vector of a direction; exact for the quarter turns the layout uses.
Vec unit(int degrees) {
  // The table avoids the rounding of cos and sin, so tiles in a straight line share exactly the
  // same x or y. Up is {0, -1} because y grows downwards.
  switch (Direction_wrap(degrees)) {
    case 0:
      return {1, 0};
    case 90:
      return {0, -1};
    case 180:
      return {-1, 0};
    case 270:
      return {0, 1};
    default: {
      const double a = degrees * 3.14159265358979323846 / 180.0;
      return {std::cos(a), -std::sin(a)};
    }
  }
}

struct LineGeometry {
  int direction;
  int slot;
};

LineGeometry geometryOf(LineKey key) {
  switch (key) {
    case LineKey::L:
      return {180, kSlotLeft};
    case LineKey::U:
      return {90, kSlotUp};
    case LineKey::R:
      return {0, kSlotRight};
    case LineKey::D:
      return {270, kSlotDown};
  }
  return {0, kSlotRight};
}

// A tile lying flat, lower number on the left. Both arrays run left, up, right, down, and
// distances go from the centre to each edge: for W = 200 that is 50, 25, 50, 25.
BoardTile flatTile(Tile tile, const LayoutArea& area) {
  BoardTile t;
  t.dominoe = tile;
  const double w = area.tileWidth;
  t.distances = {w / 4, w / 8, w / 4, w / 8};
  t.pips = {tile.lo(), kNoPip, tile.hi(), kNoPip};
  return t;
}

int addTile(LaidOutBoard& board, const BoardTile& tile) {
  if (board.count >= static_cast<int>(board.tiles.size())) return -1;
  board.tiles[board.count] = tile;
  return board.count++;
}

// A line starts with the number it grows from, so size 1 means no tile is attached there yet. "U"
// and "D" count only when the spinner is open on four sides.
bool anyFreeSide(const Board& record, bool spinner4) {
  for (LineKey k : rules::kLineKeys) {
    const bool side = k == LineKey::U || k == LineKey::D;
    if ((side && !spinner4) || !record.has(k)) continue;
    if (record.line(k).size() == 1) return true;
  }
  return false;
}

// Lays out `board.record` once; its re-rooting, if any, is done already.
void layRecord(LaidOutBoard& board, bool spinner4, const LayoutArea& area) {
  const Board& record = board.record;
  const Line& left = record.line(LineKey::L);
  const Line& right = record.line(LineKey::R);
  // With a spinner all lines start from its number, so left[0] gives both halves; otherwise "L"
  // and "R" start from the two ends of the first tile.
  const int centre = record.spinner ? Dominoes_createUnit_start(board, Tile::fromPips(left[0], left[0]), area)
                                    : Dominoes_createUnit_start(board, Tile::fromPips(left[0], right[0]), area);
  if (record.spinner) {
    const int p = left[0];
    board.tiles[centre].pips = spinner4 ? std::array<int, 4>{p, p, p, p} : std::array<int, 4>{p, kNoPip, p, kNoPip};
  }
  for (LineKey k : rules::kLineKeys) {
    if (!record.has(k) || !record.line(k).holdsTile()) continue;
    const Line& line = record.line(k);
    int previous = centre;
    // A line of n numbers holds n - 1 tiles: "5221" is 52, 22, 21.
    for (int i = 0; i + 1 < line.size(); ++i) {
      const int next = Dominoes_createUnit(board, line.tileAt(i), previous, k, area);
      if (next < 0) return;
      board.tiles[previous].endpoint = false;
      board.tiles[next].endpoint = true;
      previous = next;
    }
  }
  if (board.count == 1) {
    board.tiles[centre].endpoint = true;
  } else {
    // Set again here because the loop cleared it with the first neighbour, while another side of
    // the centre may still be free.
    board.tiles[centre].endpoint = anyFreeSide(record, record.spinner && spinner4);
  }
  for (int i = 0; i < board.count; ++i) {
    BoardTile& t = board.tiles[i];
    if (record.spinner && t.dominoe == *record.spinner && board.spinner_ins < 0) {
      t.spinner = true;
      board.spinner_ins = i;
    }
    if (t.dominoe == record.origin && board.origin_ins < 0) {
      t.origin = true;
      board.origin_ins = i;
    }
  }
}

}  // namespace

int Dominoes_createUnit_start(LaidOutBoard& board, Tile tile, const LayoutArea& area) {
  BoardTile t = flatTile(tile, area);
  t.x = area.centreX;
  t.y = area.centreY;
  if (tile.isDouble()) Dominoes_90plus(t);
  return addTile(board, t);
}

int Dominoes_createUnit(LaidOutBoard& board, Tile tile, int previous, LineKey key, const LayoutArea& area) {
  if (previous < 0 || previous >= board.count) return -1;
  const auto [d, s] = geometryOf(key);
  BoardTile t = flatTile(tile, area);
  t.owner = previous;
  t.dir = d;
  t.line_key = key;
  if (key == LineKey::U || key == LineKey::D) {
    // Taken back a quarter turn first, since Dominoes_90plus adds 90 to `dir` as well as to the
    // angle; the tile ends up upright with `dir` equal to d.
    t.dir = Direction_wrap(t.dir - 90);
    Dominoes_90plus(t);
  }
  const BoardTile& prev = board.tiles[previous];
  if (!tile.isDouble()) {
    const int outer = t.pips[s];
    // A double lies crosswise and has no pip on its side along the line, so its number is read
    // from the tile itself. If the new tile's outer number equals the facing one, it is the wrong
    // way round: 25 to the right of 35 starts with its 5 outward and is turned to 5, 2.
    const int facing = prev.dominoe.isDouble() ? prev.dominoe.lo() : prev.pips[s];
    if (outer == facing) Dominoes_180(t);
  } else {
    Dominoes_90plus(t);
  }
  const Vec u = unit(d);
  // Opposite sides of a tile are equally far from its centre, so the outer slot also gives the
  // near side. Two lengthwise tiles are W/2 apart, a tile and a double 3W/8.
  const double r = prev.distances[s] + t.distances[s];
  t.x = prev.x + r * u.x;
  t.y = prev.y + r * u.y;
  const int index = addTile(board, t);
  if (index >= 0) board.tiles[previous].child = index;
  return index;
}

void Dominoes_children_girate(LaidOutBoard& board, int tile) {
  if (tile < 0 || tile >= board.count) return;
  const BoardTile& turning = board.tiles[tile];
  const Vec toEdge = unit(turning.dir);
  const double half = turning.distances[Slot_ofDirection(turning.dir)] / 2;
  const Vec pivot{turning.x + half * toEdge.x, turning.y + half * toEdge.y};
  const Vec ray = unit(turning.dir + 90);
  // Each tile has one child, so the chain ends within the tile count.
  int c = turning.child;
  for (int steps = 0; c >= 0 && c < board.count && steps < board.count; ++steps) {
    BoardTile& t = board.tiles[c];
    // Keeping only the distance is a true quarter turn as long as the chain runs straight out from
    // the pivot, which holds for the bends made below.
    const double r = std::hypot(t.x - pivot.x, t.y - pivot.y);
    t.x = pivot.x + r * ray.x;
    t.y = pivot.y + r * ray.y;
    Dominoes_90plus(t);
    c = t.child;
  }
  ++board.swings;
}

void Dominoes_toGame_order(LaidOutBoard& board, const LayoutArea& area) {
  if (board.spinner_ins < 0) return;
  for (LineKey k : rules::kLineKeys) {
    // The spinner's `child` holds just the last neighbour added, so each line's first tile is
    // found by its owner.
    int first = -1;
    for (int i = 0; i < board.count && first < 0; ++i) {
      if (board.tiles[i].line_key == k && board.tiles[i].owner == board.spinner_ins) first = i;
    }
    if (first < 0) continue;
    if (k == LineKey::U || k == LineKey::D) {
      if (board.tiles[first].child >= 0) Dominoes_children_girate(board, first);
      continue;
    }
    bool turned = false;
    int walked = 0;
    for (int cur = first, steps = 0; cur >= 0 && board.tiles[cur].child >= 0 && steps < board.count; ++steps) {
      const BoardTile& t = board.tiles[cur];
      if (!turned) {
        // A double's `dir` is a quarter turn past its line's, so a swing there would put the pivot
        // beside the line instead of at the outer end. The next tile that is not a double turns
        // the line.
        if (!t.dominoe.isDouble() && (t.x < area.turnLeft() || t.x > area.turnRight())) {
          Dominoes_children_girate(board, cur);
          turned = true;
        }
      } else if (++walked >= 3 && !t.dominoe.isDouble()) {
        Dominoes_children_girate(board, cur);
        break;
      }
      cur = board.tiles[cur].child;
    }
  }
}

LaidOutBoard Dominoes_toGame(const Board& record, bool spinner4, const LayoutArea& area) {
  LaidOutBoard board;
  board.record = record;
  if (record.empty()) {
    board.startMarker = true;
    return board;
  }
  // A received record is re-rooted already; one as a move left it is re-rooted as its receivers will.
  board.rerooted = rules::Board_reroot(board.record);
  layRecord(board, spinner4, area);
  Dominoes_toGame_order(board, area);
  return board;
}

LaidOutBoard Dominoes_toGame(const rules::MatchState& state, const LayoutArea& area) {
  return Dominoes_toGame(state.match, state.spinner4, area);
}

}  // namespace qv::table
