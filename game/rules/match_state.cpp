/*
 * Looks up, compares and configures match states, with the seat loops bounded by the clamped seat
 * count so that an out-of-range seatCount cannot lead past the array.
 */
#include "game/rules/match_state.h"

namespace qv::rules {

int MatchState::seatOf(std::string_view uid) const {
  for (int i = 0; i < validSeatCount(); ++i) {
    if (seats[i].uid == uid) return i;
  }
  return -1;
}

bool MatchState::sameGame(const MatchState& other) const {
  if (rules != other.rules || spinner4 != other.spinner4 || boneyard != other.boneyard) return false;
  if (validSeatCount() != other.validSeatCount() || playerTurn != other.playerTurn) return false;
  if (!(match == other.match) || boneyardDraw != other.boneyardDraw) return false;
  // Seats beyond the count are not compared, so leftovers there do not make two games differ.
  for (int i = 0; i < validSeatCount(); ++i) {
    if (!(seats[i] == other.seats[i])) return false;
  }
  return true;
}

bool Dominoes_isReservedId(std::string_view id) { return id == "match" || id == "lastMove"; }

void MatchState_setRules(MatchState& state, Rules rules) {
  state.rules = rules;
  // Draw gives false and true, Block false and false, All Fives true and true.
  state.spinner4 = rules == Rules::AllFives;
  state.boneyard = rules != Rules::Block;
}

std::uint32_t MatchState_handsMask(const MatchState& state) {
  std::uint32_t mask = 0;
  // A tile held twice still gives one bit.
  for (const Seat& s : state.players()) mask |= s.hand.mask();
  return mask;
}

}  // namespace qv::rules
