#include "game/rules/options.h"

#include <algorithm>

#include "game/rules/fives.h"
#include "game/rules/moves.h"

namespace qv::rules {

int Dominoes_tilePriority(Tile tile) { return tile.isDouble() ? tile.lo() : -1; }

OptionList Dominoes_getPriorityList(const MatchState& state, const TileList& hand) {
  OptionList options;
  const Board& board = state.match;
  const bool empty = board.empty();
  const LinePips open = Dominoes_getEndpoints_inMap(board);
  for (Tile t : Dominoes_getValid(state, hand)) {
    const int priority = Dominoes_tilePriority(t);
    for (LineKey k : kLineKeys) {
      const bool side = k == LineKey::U || k == LineKey::D;
      if ((!empty && !board.has(k)) || (side && !state.spinner4)) continue;
      const auto& pip = open[LineKey_index(k)];
      const bool fits = empty ? k == LineKey::L : (pip && t.shows(*pip));
      if (fits) options.push_back(Option{t, k, 0, priority});
    }
  }
  return options;
}

std::optional<Option> Dominoes_bestOption(const OptionList& options) {
  if (options.empty()) return std::nullopt;
  const Option* best = options.begin();
  for (const Option& o : options) {
    if (o.priority > best->priority) best = &o;
  }
  return *best;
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
