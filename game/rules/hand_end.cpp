/*
 * Classifies a state into one of the four hand outcomes and prices the end of a hand, without
 * changing the state. The score functions turn the pips left in the hands into a winner and a
 * rounded gain. The leaderboard formula needs no state, only the seat count, the result, the mode
 * and the rules.
 */
#include "game/rules/hand_end.h"

#include "game/rules/fives.h"
#include "game/rules/moves.h"

namespace qv::rules {

EndCheck Dominoes_endCheck(const MatchState& state) {
  const bool fives = state.rules == Rules::AllFives;
  if (fives) {
    if (const int winner = Dominoes_Fives_whoPlayerDone(state); winner >= 0) return {HandEnd::MatchWon, winner};
  }
  // One pass over the hands: the first one emptied, and every tile still held.
  int done = -1;
  std::uint32_t held = 0;
  // Counting down leaves the lowest empty seat in done.
  for (int i = state.validSeatCount() - 1; i >= 0; --i) {
    const TileList& hand = state.seats[i].hand;
    if (hand.empty()) done = i;
    held |= hand.mask();
  }
  if (done >= 0) return {fives ? HandEnd::RoundEnded : HandEnd::MatchWon, done};
  if (Dominoes_isStuck(state, held)) return {HandEnd::Blocked, -1};
  return {HandEnd::NextTurn, state.isSeat(state.playerTurn) ? state.playerTurn : -1};
}

RoundScore Dominoes_Fives_roundEnd_score(const MatchState& state) {
  int total = 0;
  for (const Seat& s : state.players()) total += TileList_pipTotal(s.hand);
  return {Dominoes_whoPlayerDone(state), Dominoes_Fives_round(total)};
}

RoundScore Dominoes_blockedGame_score(const MatchState& state) {
  int winner = -1;
  int lowest = 0;
  int total = 0;
  for (int i = 0; i < state.validSeatCount(); ++i) {
    const int pips = TileList_pipTotal(state.seats[i].hand);
    total += pips;
    // The strict comparison keeps the earlier seat on equal totals; winner < 0 admits the first
    // seat whatever its pips.
    if (winner < 0 || pips < lowest) {
      winner = i;
      lowest = pips;
    }
  }
  return {winner, Dominoes_Fives_round(total - lowest)};
}

int Dominoes_leaderboardPoints(int seats, bool localWon, bool online, Rules rules) {
  const int p = seats < kMinSeats ? kMinSeats : (seats > kMaxSeats ? kMaxSeats : seats);
  const int base = (5 * (p - 1) + 10 * p * (localWon ? 1 : 0)) * (online ? 4 : 1);
  static constexpr int kRuleFactor[3] = {2, 1, 4};
  // A number above 2 takes the Block factor. Two seats, an online win, All Fives: (5 + 20) * 4 * 4
  // = 400.
  return base * kRuleFactor[Rules_number(rules) <= 2 ? Rules_number(rules) : 1];
}

}  // namespace qv::rules
