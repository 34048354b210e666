#pragma once
// The deal: fresh hands for the seats and the choice of who opens.

#include <span>
#include <string>

#include "game/rules/match_state.h"
#include "game/rules/random.h"
#include "game/rules/result.h"

namespace qv::rules {

// Tiles per player: 7, or 6 with four players.
int Dominoes_handSize(int seats);

// Shuffles the full set and deals each seat, in seat order, its tiles from the front; clears the
// board and the draw count. Scores and the turn are left as they are.
void Dominoes_redeal(MatchState& state, RandomSource& random);

// The seat holding the highest-ranked tile (first in seat and hand order among equals). Under All
// Fives a tile ranks its pip total when that is a multiple of five, else 0, plus 1 for a double;
// under Draw and Block a double ranks its pip and any other tile -1.
int Dominoes_firstPlayerTurn(const MatchState& state);

// A new match for the same seats and rules: every score 0, a fresh deal, the opener holds the turn.
void Dominoes_restartMatch(MatchState& state, RandomSource& random);

// A fresh match: 2 to 4 distinct, non-empty player ids in seat order; every score 0; the opener
// holds the turn.
Result<MatchState> Dominoes_deal(Rules rules, std::span<const std::string> ids, RandomSource& random);

}  // namespace qv::rules
