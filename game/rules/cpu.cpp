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

// The tile and line of the option of highest priority, none when the hand has no playable tile.
TilePick bestPick(const MatchState& state, const TileList& hand) {
  if (state.rules != Rules::AllFives) return Dominoes_priorityPick(state.match, state.spinner4, hand);
  const auto best = Dominoes_Fives_bestOption(state, hand);
  return best ? TilePick::of(best->dominoe, best->line_key) : TilePick{};
}

// The tile and line the CPU plays from the turn holder's hand, drawing first when it must; the drawn
// tiles are listed in `drawn` and not yet in the hand.
TilePick choosePick(const MatchState& state, TileList& drawn, RandomSource& random) {
  const TileList& hand = state.seats[state.playerTurn].hand;
  TilePick best = bestPick(state, hand);
  if (!best.found() && state.boneyard) {
    TileList grown = hand;
    drawUntilPlayable(state, grown, drawn, random);
    best = bestPick(state, grown);
  }
  return best;
}

Move moveOf(int seat, TilePick pick) { return pick.found() ? Move::play(seat, pick.dominoe(), pick.key) : Move::pass(seat); }

}  // namespace

CpuTurn Dominoes_player_cpu_turn(const MatchState& state, RandomSource& random) {
  CpuTurn turn;
  turn.move = Move::pass(state.playerTurn);
  if (state.isSeat(state.playerTurn)) turn.move = moveOf(state.playerTurn, choosePick(state, turn.drawn, random));
  return turn;
}

void Dominoes_player_cpu_draw(MatchState& state, const CpuTurn& turn) {
  for (Tile t : turn.drawn) Dominoes_draw(state, state.playerTurn, t);
}

CpuPlay Dominoes_player_cpu_play(MatchState& state, RandomSource& random) {
  CpuPlay play;
  if (!state.isSeat(state.playerTurn)) return play;
  TileList drawn;
  play.played = choosePick(state, drawn, random);
  for (Tile t : drawn) Dominoes_draw(state, state.playerTurn, t);
  play.drawn = drawn.size();
  play.points = Dominoes_applyAllowedMove(state, moveOf(state.playerTurn, play.played)).points;
  return play;
}

}  // namespace qv::rules
