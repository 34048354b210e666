#pragma once
// The open ends of the chain, derived from the board record alone. They are the tiles the table marks
// as `endpoint`, in the order the table creates them: the centre tile first, then the outer tile of
// "L", "R", "U" and "D".

#include <bit>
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

// A set of open ends, always listed in table order (centre, "L", "R", "U", "D"), held as one bit each.
class OpenEndList {
 public:
  void add(OpenEnd e) { bits_ = static_cast<std::uint8_t>(bits_ | bitOf(e)); }
  bool contains(OpenEnd e) const { return (bits_ & bitOf(e)) != 0; }
  int size() const { return std::popcount(bits_); }
  bool empty() const { return bits_ == 0; }

  class Iterator {
   public:
    explicit Iterator(std::uint8_t rest) : rest_(rest) {}
    OpenEnd operator*() const {
      const int bit = std::countr_zero(rest_);
      return bit == 0 ? OpenEnd::atCentre() : OpenEnd::atLine(kLineKeys[bit - 1]);
    }
    Iterator& operator++() {
      rest_ = static_cast<std::uint8_t>(rest_ & (rest_ - 1));
      return *this;
    }
    bool operator!=(const Iterator& other) const { return rest_ != other.rest_; }

   private:
    std::uint8_t rest_;
  };
  Iterator begin() const { return Iterator(bits_); }
  Iterator end() const { return Iterator(0); }

 private:
  static std::uint8_t bitOf(OpenEnd e) { return static_cast<std::uint8_t>(e.centre ? 1u : 2u << LineKey_index(e.line)); }
  std::uint8_t bits_ = 0;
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
