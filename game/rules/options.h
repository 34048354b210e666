#pragma once
// Candidate moves of a hand with their priority, and the choices made from them: the CPU's move and
// the opening proposal.

#include <array>
#include <optional>

#include "game/rules/match_state.h"

namespace qv::rules {

// Plain members so that an option list does not clear its whole capacity on every call.
struct Option {
  Tile dominoe;
  LineKey line_key;
  int points;    // what the move scores under All Fives
  int priority;  // the highest wins

  bool operator==(const Option&) const = default;
};

// The options of one hand in the order they were listed; a hand of at most 28 tiles gives at most four
// options per tile.
class OptionList {
 public:
  static constexpr int kCapacity = kTileCount * kLineCount;

  void push_back(const Option& o) {
    if (count_ < kCapacity) options_[count_++] = o;
  }
  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Option& operator[](int i) const { return options_[i]; }
  const Option* begin() const { return options_.data(); }
  const Option* end() const { return options_.data() + count_; }

 private:
  std::array<Option, kCapacity> options_;
  int count_ = 0;
};

// Keeps the first option of highest priority among those it is shown, in the order shown.
struct BestOption {
  std::optional<Option> best;
  void operator()(const Option& o) {
    if (!best || o.priority > best->priority) best = o;
  }
};

// The priority of a tile under Draw and Block: a double ranks its pip, any other tile -1.
int Dominoes_tilePriority(Tile tile);

// The Draw and Block options: each playable tile on each line ("L", "R"; "U", "D" with spinner4) whose
// open pip it shows; on the empty board each tile once, on "L".
OptionList Dominoes_getPriorityList(const MatchState& state, const TileList& hand);

// The option of highest priority; the first listed of equal ones.
std::optional<Option> Dominoes_bestOption(const OptionList& options);
// The tile and line of a chosen option, small enough to pass in a register; no tile for none.
struct TilePick {
  std::int8_t tile = -1;  // the tile's index
  LineKey key = LineKey::L;

  static TilePick of(Tile t, LineKey k) { return TilePick{static_cast<std::int8_t>(t.index()), k}; }
  bool found() const { return tile >= 0; }
  Tile dominoe() const { return Tile::fromIndex(tile); }
};

// The tile and line of the best of Dominoes_getPriorityList, found on the masks without listing.
TilePick Dominoes_priorityPick(const Board& board, bool spinner4, const TileList& hand);
// The same as an option (what the CPU plays).
std::optional<Option> Dominoes_bestPriorityOption(const MatchState& state, const TileList& hand);

// The tiles offered for the opening move: the tile of the single best option when its priority is
// above the threshold (All Fives: 1, otherwise -1), else the tiles of every option, best first.
TileList Dominoes_getValid_hand_first(const MatchState& state, const TileList& hand, Rules rules);

}  // namespace qv::rules
