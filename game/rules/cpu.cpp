#include "game/rules/cpu.h"

#include "game/rules/fives.h"
#include "game/rules/options.h"

namespace qv::rules {

namespace {

bool hasPlayable(const MatchState& state, const TileList& hand) {
  return (hand.mask() & Board_playableTiles(state.match, state.spinner4)) != 0;
}

// Draws from the boneyard, taking the tiles of a forward shuffle one at a time, until the hand holds a
// playable tile or the boneyard is empty.
void drawUntilPlayable(const MatchState& state, TileList& hand, TileList& drawn, RandomSource& random) {
  TileList boneyard = TileList_fromMask(Dominoes_boneyardMask(state));
  std::array<Tile, kTileCount> left{};
  int n = 0;
  for (Tile t : boneyard) left[n++] = t;
  RandomDraws draws(random);
  for (int i = 0; i < n; ++i) {
    const int j = i + static_cast<int>(draws.below(static_cast<std::uint32_t>(n - i)));
    std::swap(left[i], left[j]);
    hand.push_back(left[i]);
    drawn.push_back(left[i]);
    if (hasPlayable(state, hand)) return;
  }
}

// The option of highest priority, none when the hand has no playable tile.
std::optional<Option> bestOption(const MatchState& state, const TileList& hand) {
  return state.rules == Rules::AllFives ? Dominoes_Fives_bestOption(state, hand) : Dominoes_bestPriorityOption(state, hand);
}

}  // namespace

CpuTurn Dominoes_player_cpu_turn(const MatchState& state, RandomSource& random) {
  CpuTurn turn;
  turn.move = Move::pass(state.playerTurn);
  if (!state.isSeat(state.playerTurn)) return turn;
  const TileList& hand = state.seats[state.playerTurn].hand;
  auto best = bestOption(state, hand);
  if (!best && state.boneyard) {
    TileList grown = hand;
    drawUntilPlayable(state, grown, turn.drawn, random);
    best = bestOption(state, grown);
  }
  if (best) turn.move = Move::play(state.playerTurn, best->dominoe, best->line_key);
  return turn;
}

void Dominoes_player_cpu_draw(MatchState& state, const CpuTurn& turn) {
  for (Tile t : turn.drawn) Dominoes_draw(state, state.playerTurn, t);
}

}  // namespace qv::rules
