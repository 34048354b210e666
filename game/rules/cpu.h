#pragma once
// The CPU seat's turn: draw when it must, then play the option of highest priority.

#include "game/rules/match_state.h"
#include "game/rules/moves.h"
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

}  // namespace qv::rules
