#pragma once
// The open ends of the chain, derived from the board record alone. They are the tiles the table marks
// as `endpoint`, in the order the table creates them: the centre tile first, then the outer tile of
// "L", "R", "U" and "D".

#include <array>
#include <cstdint>

#include "game/rules/board.h"

namespace qv::rules {

struct OpenEnd {
  // The centre tile (the spinner, or the origin while there is no spinner); otherwise the outer tile
  // of `line`.
  bool centre = false;
  LineKey line = LineKey::L;

  static OpenEnd atCentre() { return OpenEnd{true, LineKey::L}; }
  static OpenEnd atLine(LineKey k) { return OpenEnd{false, k}; }
  bool operator==(const OpenEnd&) const = default;
};

struct OpenEndList {
  std::array<OpenEnd, kLineCount + 1> ends{};
  std::uint8_t count = 0;

  void add(OpenEnd e) {
    if (count < ends.size()) ends[count++] = e;
  }
  int size() const { return count; }
  OpenEnd operator[](int i) const { return ends[i]; }
  const OpenEnd* begin() const { return ends.data(); }
  const OpenEnd* end() const { return ends.data() + count; }
};

// Every open end of the board.
OpenEndList Dominoe_getEndpoints_ins(const Board& board, bool spinner4);
// 1 when the tile can be played at that open end.
bool Dominoe_canEndpointMatch(const Board& board, OpenEnd end, Tile tile);
// The open ends at which the tile can be played.
OpenEndList Dominoes_getEndpointMatchs(const Board& board, bool spinner4, Tile tile);
// The tile lying at an open end.
Tile OpenEnd_tile(const Board& board, OpenEnd end);
// The line a tile dropped on an open end goes to: at the spinner the first of "L", "R" (and with
// `spinner4` "U", "D") still without a tile; at the origin without spinner "L" for a tile showing its
// smaller pip, "R" for one showing the larger (both: "R"); elsewhere the end's own line.
LineKey Dominoes_endpointLineKey(const Board& board, bool spinner4, OpenEnd end, Tile tile);

}  // namespace qv::rules
