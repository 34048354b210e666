#include "game/rules/cpu.h"

#include "game/rules/fives.h"
#include "game/rules/options.h"

namespace qv::rules {

namespace {

bool hasPlayable(const MatchState& state, const TileList& hand) {
  if (state.match.empty()) return !hand.empty();
  const std::uint8_t open = Dominoes_getEndpoints(state.match, state.spinner4).mask;
  for (Tile t : hand) {
    if ((t.pipMask() & open) != 0) return true;
  }
  return false;
}

// Draws from the boneyard, taking the tiles of a forward shuffle one at a time, until the hand holds a
// playable tile or the boneyard is empty.
void drawUntilPlayable(const MatchState& state, TileList& hand, TileList& drawn, RandomSource& random) {
  TileList boneyard = TileList_fromMask(Dominoes_boneyardMask(state));
  std::array<Tile, kTileCount> left{};
  int n = 0;
  for (Tile t : boneyard) left[n++] = t;
  for (int i = 0; i < n; ++i) {
    const int j = i + static_cast<int>(Random_below(random, static_cast<std::uint32_t>(n - i)));
    std::swap(left[i], left[j]);
    hand.push_back(left[i]);
    drawn.push_back(left[i]);
    if (hasPlayable(state, hand)) return;
  }
}

}  // namespace

CpuTurn Dominoes_player_cpu_turn(const MatchState& state, RandomSource& random) {
  CpuTurn turn;
  turn.move = Move::pass(state.playerTurn);
  if (!state.isSeat(state.playerTurn)) return turn;
  TileList hand = state.seats[state.playerTurn].hand;
  if (!hasPlayable(state, hand) && state.boneyard) drawUntilPlayable(state, hand, turn.drawn, random);
  if (!hasPlayable(state, hand)) return turn;
  const OptionList options = state.rules == Rules::AllFives ? Dominoes_Fives_getPriorityList(state, hand)
                                                            : Dominoes_getPriorityList(state, hand);
  if (const auto best = Dominoes_bestOption(options)) turn.move = Move::play(state.playerTurn, best->dominoe, best->line_key);
  return turn;
}

void Dominoes_player_cpu_draw(MatchState& state, const CpuTurn& turn) {
  for (Tile t : turn.drawn) Dominoes_draw(state, state.playerTurn, t);
}

}  // namespace qv::rules
