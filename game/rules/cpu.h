#pragma once
// The CPU seat's turn: draw when it must, then play the option of highest priority.

#include "game/rules/match_state.h"
#include "game/rules/moves.h"
#include "game/rules/options.h"
#include "game/rules/random.h"

namespace qv::rules {

struct CpuTurn {
  // The tiles drawn from the boneyard, in order, before the move.
  TileList drawn;
  Move move;
};

// What the turn holder does when played by the CPU: with no playable tile and a boneyard (Draw, All
// Fives) it draws from a freshly shuffled boneyard until a tile fits or the boneyard is empty; then it
// plays the best option of the hand (All Fives list under All Fives, else the Draw and Block list), or
// passes. The state is not changed; apply it with Dominoes_player_cpu_draw and then the move.
CpuTurn Dominoes_player_cpu_turn(const MatchState& state, RandomSource& random);

// Puts the drawn tiles into the turn holder's hand and counts them in boneyardDraw.
void Dominoes_player_cpu_draw(MatchState& state, const CpuTurn& turn);

struct CpuPlay {
  TilePick played;  // the tile and line played; no tile for a pass
  int drawn = 0;    // tiles drawn from the boneyard before the move
  int points = 0;   // what the move scored

  bool isPass() const { return !played.found(); }
};

// The whole CPU turn on the state: Dominoes_player_cpu_turn, its draws and its move applied, with the
// same random draws and the same result, but without listing the drawn tiles or testing the CPU's own
// move again. A state without a turn holder is left as it is (the move is a pass of no seat).
CpuPlay Dominoes_player_cpu_play(MatchState& state, RandomSource& random);

}  // namespace qv::rules
