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

// Priorities depend on the tile alone, so the best option is the highest playable double (one tile per
// priority), else the first playable tile of Dominoes_getValid; on the first line whose open pip it shows.
TilePick Dominoes_priorityPick(const Board& board, bool spinner4, const TileList& hand) {
  if (board.empty()) {
    if (hand.empty()) return {};
    const std::uint32_t doubles = hand.mask() & kDoublesMask;
    return TilePick::of(doubles != 0 ? Tile::fromIndex(31 - std::countl_zero(doubles)) : hand[0], LineKey::L);
  }
  const int lines = board.spinner && spinner4 ? kLineCount : 2;
  std::array<std::uint32_t, kLineCount> fits{};
  std::uint32_t valid = 0;
  for (int k = 0; k < lines; ++k) {
    if (board.lines[k].size() == 0) continue;
    fits[k] = hand.mask() & Tiles_showing(static_cast<std::uint8_t>(1u << board.lines[k].back()));
    valid |= fits[k];
  }
  if (valid == 0) return {};
  const std::uint32_t doubles = valid & kDoublesMask;
  Tile best;
  if (doubles != 0) {
    best = Tile::fromIndex(31 - std::countl_zero(doubles));
  } else {
    // The tiles of the first open pip that any tile shows, in line order.
    int k = 0;
    while (fits[k] == 0) ++k;
    best = hand.firstOf(fits[k]);
  }
  int k = 0;
  while ((fits[k] & best.bit()) == 0) ++k;
  return TilePick::of(best, kLineKeys[k]);
}

std::optional<Option> Dominoes_bestPriorityOption(const MatchState& state, const TileList& hand) {
  const TilePick pick = Dominoes_priorityPick(state.match, state.spinner4, hand);
  if (!pick.found()) return std::nullopt;
  return Option{pick.dominoe(), pick.key, 0, Dominoes_tilePriority(pick.dominoe())};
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
