#include "game/rules/options.h"

#include <algorithm>
#include <bit>

#include "game/rules/fives.h"
#include "game/rules/moves.h"

namespace qv::rules {

int Dominoes_tilePriority(Tile tile) { return tile.isDouble() ? tile.lo() : -1; }

namespace {

// Lines that take tiles in the Draw and Block list: "L" and "R", and "U" and "D" with spinner4.
int qualifyingLines(const MatchState& state) {
  return state.spinner4 && (state.match.empty() || state.match.spinner) ? kLineCount : 2;
}

// Hands each Draw and Block option of the hand to `take`, in listing order.
template <class Take>
void visitPriorityOptions(const MatchState& state, const TileList& hand, Take&& take) {
  const Board& board = state.match;
  const bool empty = board.empty();
  const int keys = qualifyingLines(state);
  Dominoes_visitValid(board, state.spinner4, hand, [&](Tile t) {
    const int priority = Dominoes_tilePriority(t);
    if (empty) {
      take(Option{t, LineKey::L, 0, priority});
      return;
    }
    for (int k = 0; k < keys; ++k) {
      const Line& line = board.lines[k];
      if (line.size() > 0 && t.shows(line.back())) take(Option{t, kLineKeys[k], 0, priority});
    }
  });
}

}  // namespace

OptionList Dominoes_getPriorityList(const MatchState& state, const TileList& hand) {
  OptionList options;
  visitPriorityOptions(state, hand, [&options](const Option& o) { options.push_back(o); });
  return options;
}

// The list's best without listing: priorities depend on the tile alone, so the best option is the
// highest playable double (one tile per priority), else the first playable tile; on its first line.
std::optional<Option> Dominoes_bestPriorityOption(const MatchState& state, const TileList& hand) {
  const Board& board = state.match;
  const PipList open = Dominoes_getEndpoints(board, state.spinner4);
  const std::uint32_t valid = hand.mask() & (board.empty() ? kFullSetMask : Tiles_showing(open.mask));
  if (valid == 0) return std::nullopt;
  std::optional<Tile> best;
  if (const std::uint32_t doubles = valid & kDoublesMask; doubles != 0) {
    best = Tile::fromIndex(31 - std::countl_zero(doubles));
  } else {
    // The first of Dominoes_getValid: the first hand tile showing the first open pip any tile shows.
    std::uint32_t first = valid;  // the empty board: the whole hand
    for (int i = 0; i < open.size(); ++i) {
      if (const std::uint32_t fits = valid & Tiles_showing(static_cast<std::uint8_t>(1u << open[i])); fits != 0) {
        first = fits;
        break;
      }
    }
    for (Tile t : hand) {
      if ((first & t.bit()) != 0) {
        best = t;
        break;
      }
    }
  }
  if (board.empty()) return Option{*best, LineKey::L, 0, Dominoes_tilePriority(*best)};
  for (int k = 0; k < qualifyingLines(state); ++k) {
    const Line& line = board.lines[k];
    if (line.size() > 0 && best->shows(line.back())) return Option{*best, kLineKeys[k], 0, Dominoes_tilePriority(*best)};
  }
  return std::nullopt;
}

std::optional<Option> Dominoes_bestOption(const OptionList& options) {
  BestOption best;
  for (const Option& o : options) best(o);
  return best.best;
}

TileList Dominoes_getValid_hand_first(const MatchState& state, const TileList& hand, Rules rules) {
  const bool fives = rules == Rules::AllFives;
  const OptionList options = fives ? Dominoes_Fives_getPriorityList(state, hand) : Dominoes_getPriorityList(state, hand);
  const int threshold = fives ? 1 : -1;
  TileList offered;
  const auto best = Dominoes_bestOption(options);
  if (!best) return offered;
  if (best->priority > threshold) {
    offered.push_back(best->dominoe);
    return offered;
  }
  // Best first: priorities descending, listing order kept among equals.
  std::array<Option, OptionList::kCapacity> sorted{};
  const auto last = std::copy(options.begin(), options.end(), sorted.begin());
  std::stable_sort(sorted.begin(), last, [](const Option& a, const Option& b) { return a.priority > b.priority; });
  for (auto it = sorted.begin(); it != last; ++it) offered.push_back(it->dominoe);
  return offered;
}

}  // namespace qv::rules
