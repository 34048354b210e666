#pragma once
// The board record held as values: the origin tile, the spinner and the four lines of pips
// from the centre outward. Its JSON form ({"0", "L", "R", "U", "D", "S"}) is board_json.h.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/rules/tile.h"

namespace qv::rules {

enum class LineKey : std::uint8_t { L = 0, R = 1, U = 2, D = 3 };
inline constexpr std::array<LineKey, 4> kLineKeys{LineKey::L, LineKey::R, LineKey::U, LineKey::D};
inline constexpr int kLineCount = 4;

inline int LineKey_index(LineKey k) { return static_cast<int>(k); }
char LineKey_char(LineKey k);
std::string LineKey_text(LineKey k);
// "L", "R", "U" or "D"; anything else is no line key.
std::optional<LineKey> LineKey_fromText(std::string_view text);

// One line: its first pip is the centre tile's pip on that side, each further pip the outer pip of the
// next tile along the line. Neighbouring pips name a tile; the last pip is the open pip.
class Line {
 public:
  // Room for the longest line of a legal board (28 tiles) and a little more.
  static constexpr int kCapacity = 32;

  static Line single(Pip p) {
    Line line;
    line.push_back(p);
    return line;
  }

  int size() const { return size_; }
  bool holdsTile() const { return size_ > 1; }
  Pip operator[](int i) const { return pips_[i]; }
  // The open pip; 0 for a line with no pip, which no legal record has.
  Pip back() const { return open_; }
  // The tile formed by pips i and i + 1.
  Tile tileAt(int i) const { return Tile::fromPips(pips_[i], pips_[i + 1]); }
  // The tile at the open end; only meaningful when the line holds a tile.
  Tile lastTile() const { return size_ > 1 ? tileAt(size_ - 2) : Tile::fromPips(back(), back()); }
  bool endsWithDouble() const { return size_ > 1 && pips_[size_ - 1] == pips_[size_ - 2]; }

  // False (and no change) when the line is full.
  bool push_back(Pip p) {
    if (size_ >= kCapacity) return false;
    pips_[size_++] = p;
    open_ = p;
    return true;
  }
  void pop_back() {
    if (size_ > 0) --size_;
    open_ = size_ > 0 ? pips_[size_ - 1] : Pip{0};
  }
  Line reversed() const;
  // This line followed by `tail`; false (and no change) when it would not fit.
  bool append(const Line& tail);
  std::string text() const;

  bool operator==(const Line& other) const;

 private:
  std::array<Pip, kCapacity> pips_{};
  std::uint8_t size_ = 0;
  // The last pip, kept beside the others: every rule asks for it, and reading it through size_ makes
  // each ask wait for two loads.
  Pip open_ = 0;
};

struct Board {
  // False for the empty board "{}".
  bool placed = false;
  // "0": the first tile played in this hand.
  Tile origin;
  // "S": the double at the centre of the chain; "U" and "D" exist exactly while it does.
  std::optional<Tile> spinner;
  std::array<Line, kLineCount> lines;
  // The tiles on the board, one bit per tile index.
  std::uint32_t tiles = 0;

  bool empty() const { return !placed; }
  bool has(LineKey k) const { return placed && (k == LineKey::L || k == LineKey::R || spinner.has_value()); }
  const Line& line(LineKey k) const { return lines[LineKey_index(k)]; }
  Line& line(LineKey k) { return lines[LineKey_index(k)]; }
  // The tile at the centre: the spinner, else the origin.
  Tile centre() const { return spinner ? *spinner : origin; }

  bool operator==(const Board& other) const;
};

// Open pips, distinct and in line order; at most four, packed four bits each so the list stays in a register.
struct PipList {
  std::uint16_t packed = 0;
  std::uint8_t count = 0;
  std::uint8_t mask = 0;  // bit p for pip p

  void add(Pip p) {
    if ((mask & (1u << p)) != 0 || count >= kLineCount) return;
    packed = static_cast<std::uint16_t>(packed | (p << (4 * count)));
    ++count;
    mask = static_cast<std::uint8_t>(mask | (1u << p));
  }
  int size() const { return count; }
  Pip operator[](int i) const { return static_cast<Pip>((packed >> (4 * i)) & 0xf); }
};

// The open pip of each present line, by line key.
using LinePips = std::array<std::optional<Pip>, kLineCount>;

// Places the tile as Dominoes_add does, changing the record in place.
void Board_place(Board& board, Tile tile, LineKey key);

// The record after the tile is placed on the line. On the empty board the tile opens the hand and the
// key is ignored. No legality test is made; an absent key or a full line leaves the record unchanged.
Board Dominoes_add(const Board& board, Tile tile, LineKey key);

// Re-rooting at the first double, decided here and nowhere else: a record without a spinner whose
// line holds a double is rewritten so that the double becomes the centre; other records are left as
// they are. Returns whether the record was rewritten.
bool Board_reroot(Board& board);
// The same on a copy.
Board Dominoes_reroot(const Board& board);

// The distinct open pips in line order; "U" and "D" count only with `spinner4` (All Fives).
inline PipList Dominoes_getEndpoints(const Board& board, bool spinner4) {
  PipList out;
  if (board.empty()) return out;
  const int lines = board.spinner && spinner4 ? kLineCount : 2;
  for (int i = 0; i < lines; ++i) {
    if (board.lines[i].size() > 0) out.add(board.lines[i].back());
  }
  return out;
}
// The open pips as a mask, bit p for pip p: the mask of Dominoes_getEndpoints without its order.
inline std::uint8_t Board_openPipMask(const Board& board, bool spinner4) {
  if (board.empty()) return 0;
  const int lines = board.spinner && spinner4 ? kLineCount : 2;
  unsigned mask = 0;
  for (int i = 0; i < lines; ++i) {
    if (board.lines[i].size() > 0) mask |= 1u << board.lines[i].back();
  }
  return static_cast<std::uint8_t>(mask);
}
// The tiles that can be played on the board, one bit per tile: all of them on the empty board.
inline std::uint32_t Board_playableTiles(const Board& board, bool spinner4) {
  return board.empty() ? kFullSetMask : Tiles_showing(Board_openPipMask(board, spinner4));
}
// The open pip of every present line, "U" and "D" included whatever the rules.
LinePips Dominoes_getEndpoints_inMap(const Board& board);

// The number of tiles on the board.
int Board_tileCount(const Board& board);

}  // namespace qv::rules
