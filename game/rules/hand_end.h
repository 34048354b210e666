#pragma once
// The end of a hand: what the received state ends, the round winner and gain, and the leaderboard
// points of a match.

#include "game/rules/match_state.h"

namespace qv::rules {

// What the match controller does after applying a document, checked in this order.
enum class HandEnd : std::uint8_t {
  MatchWon,    // All Fives: `seat` has 100 points; Draw and Block: `seat` emptied its hand
  RoundEnded,  // All Fives: `seat` emptied its hand; the round is scored and the next dealt
  Blocked,     // no one can play: the blocked-game count decides
  NextTurn,    // the hand goes on: `seat` holds the turn
};

struct EndCheck {
  HandEnd end = HandEnd::NextTurn;
  int seat = -1;

  bool operator==(const EndCheck&) const = default;
};

EndCheck Dominoes_endCheck(const MatchState& state);

struct RoundScore {
  int winner = -1;
  int gain = 0;  // added to the winner's points under All Fives
};

// A hand emptied: that seat wins the round and gains every hand's pip total, added up and rounded.
RoundScore Dominoes_Fives_roundEnd_score(const MatchState& state);
// A blocked hand: the seat with the lowest pip total wins (the first of equal totals) and gains the
// other hands' totals, added up and rounded.
RoundScore Dominoes_blockedGame_score(const MatchState& state);

// The leaderboard points of a finished match: (5 (p - 1) + 10 p w) (1 + 3 o), times 2 under Draw,
// 1 under Block, 4 under All Fives.
int Dominoes_leaderboardPoints(int seats, bool localWon, bool online, Rules rules);

}  // namespace qv::rules
