#include "game/rules/board.h"

namespace qv::rules {

char LineKey_char(LineKey k) {
  static constexpr char kChars[kLineCount] = {'L', 'R', 'U', 'D'};
  return kChars[LineKey_index(k) & 3];
}

std::string LineKey_text(LineKey k) { return std::string(1, LineKey_char(k)); }

std::optional<LineKey> LineKey_fromText(std::string_view text) {
  if (text.size() != 1) return std::nullopt;
  for (LineKey k : kLineKeys) {
    if (LineKey_char(k) == text[0]) return k;
  }
  return std::nullopt;
}

Line Line::reversed() const {
  Line out;
  for (int i = size_ - 1; i >= 0; --i) out.push_back(pips_[i]);
  return out;
}

bool Line::append(const Line& tail) {
  if (size_ + tail.size_ > kCapacity) return false;
  for (int i = 0; i < tail.size_; ++i) pips_[size_++] = tail.pips_[i];
  if (tail.size_ > 0) open_ = tail.open_;
  return true;
}

std::string Line::text() const {
  std::string s;
  s.reserve(size_);
  for (int i = 0; i < size_; ++i) s.push_back(Pip_toChar(pips_[i]));
  return s;
}

bool Line::operator==(const Line& other) const {
  if (size_ != other.size_) return false;
  for (int i = 0; i < size_; ++i) {
    if (pips_[i] != other.pips_[i]) return false;
  }
  return true;
}

bool Board::operator==(const Board& other) const {
  if (placed != other.placed) return false;
  if (!placed) return true;
  return origin == other.origin && spinner == other.spinner && lines == other.lines && tiles == other.tiles;
}

namespace {

Board openingBoard(Tile tile) {
  Board b;
  b.placed = true;
  b.origin = tile;
  b.tiles = tile.bit();
  if (tile.isDouble()) {
    b.spinner = tile;
    for (Line& line : b.lines) line = Line::single(tile.lo());
  } else {
    b.line(LineKey::L) = Line::single(tile.lo());
    b.line(LineKey::R) = Line::single(tile.hi());
  }
  return b;
}

// The pip that placing `tile` on a line ending in `open` adds: the other end, or the same pip for a
// double (both ends alike); the smaller pip for a tile that does not show `open`.
// Selected by arithmetic: the pips change every move, and a branch on them would be mispredicted.
Pip appendedPip(Tile tile, Pip open) {
  const unsigned lo = tile.lo();
  const unsigned showsLo = open == lo ? ~0u : 0u;
  return static_cast<Pip>(lo ^ ((lo ^ tile.hi()) & showsLo));
}

struct DoubleAt {
  LineKey key;
  Pip pip;
};

// The first pair of equal neighbours, scanning "L", "R", "U", "D" from the centre outward.
std::optional<DoubleAt> firstDouble(const Board& board) {
  for (LineKey k : kLineKeys) {
    if (!board.has(k)) continue;
    const Line& line = board.line(k);
    for (int i = 0; i + 1 < line.size(); ++i) {
      if (line[i] == line[i + 1]) return DoubleAt{k, line[i]};
    }
  }
  return std::nullopt;
}

}  // namespace

void Board_place(Board& board, Tile tile, LineKey key) {
  if (board.empty()) {
    board = openingBoard(tile);
    return;
  }
  if (!board.has(key)) return;
  Line& line = board.line(key);
  if (line.push_back(appendedPip(tile, line.back()))) board.tiles |= tile.bit();
}

Board Dominoes_add(const Board& board, Tile tile, LineKey key) {
  Board next = board;
  Board_place(next, tile, key);
  return next;
}

bool Board_reroot(Board& board) {
  // A record without a double on it has nothing to re-root: most moves end here without a scan.
  if (!board.placed || board.spinner || (board.tiles & kDoublesMask) == 0) return false;
  const auto found = firstDouble(board);
  // Only "L" and "R" exist without a spinner; a double elsewhere cannot be re-rooted.
  if (!found || (found->key != LineKey::L && found->key != LineKey::R)) return false;

  // The whole chain, less the double's second pip, must fit in one line.
  if (board.line(LineKey::L).size() + board.line(LineKey::R).size() - 1 > Line::kCapacity) return false;

  board.line(found->key).pop_back();
  Line chain = board.line(LineKey::L).reversed();
  chain.append(board.line(LineKey::R));
  const Pip p = found->pip;
  if (found->key == LineKey::L) {
    board.line(LineKey::L) = Line::single(p);
    board.line(LineKey::R) = chain;
  } else {
    board.line(LineKey::L) = chain.reversed();
    board.line(LineKey::R) = Line::single(p);
  }
  board.line(LineKey::U) = Line::single(p);
  board.line(LineKey::D) = Line::single(p);
  board.spinner = Tile::fromPips(p, p);
  return true;
}

Board Dominoes_reroot(const Board& board) {
  Board next = board;
  Board_reroot(next);
  return next;
}

LinePips Dominoes_getEndpoints_inMap(const Board& board) {
  LinePips out{};
  for (LineKey k : kLineKeys) {
    if (board.has(k) && board.line(k).size() > 0) out[LineKey_index(k)] = board.line(k).back();
  }
  return out;
}

int Board_tileCount(const Board& board) {
  if (!board.placed) return 0;
  int count = 1;
  for (LineKey k : kLineKeys) {
    if (board.has(k) && board.line(k).size() > 1) count += board.line(k).size() - 1;
  }
  return count;
}

}  // namespace qv::rules
