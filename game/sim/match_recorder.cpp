/*
 * Gathers the documents of a self-played match into hands and turns them into one record when the
 * match ends. Documents reach it only when self-play checks them; otherwise no hands gather and
 * the match is dropped.
 */
#include "game/sim/match_recorder.h"

#include "game/rules/hand_end.h"
#include "game/rules/tile_list.h"

namespace qv::sim {

int Seat_finalTotal(const rules::MatchState& state, int seat) {
  if (!state.isSeat(seat)) return 0;
  return state.rules == rules::Rules::AllFives ? state.seats[seat].points : rules::TileList_pipTotal(state.seats[seat].hand);
}

void MatchRecorder::received(const nlohmann::json& document, const rules::Received& got) {
  history::MatchRecord_addDocument(hands_, document, got.newDeal);
}

void MatchRecorder::matchEnded(const rules::MatchState& state, int winner) {
  history::MatchRecord record;
  record.dateMs = dateMs_;
  record.rules = state.rules;
  for (int seat = 0; seat < state.validSeatCount(); ++seat)
    record.seats.push_back({state.seats[seat].uid, state.seats[seat].uid, Seat_finalTotal(state, seat)});
  record.winnerSeat = state.isSeat(winner) ? winner : -1;
  // The record is told from seat 0, so the leaderboard points below count a win only for that
  // seat.
  record.localSeat = 0;
  record.leaderboardPoints =
      rules::Dominoes_leaderboardPoints(state.validSeatCount(), winner == 0, false, state.rules);
  record.hands = std::move(hands_);
  // A moved-from vector has no guaranteed contents; clearing it starts the next match empty.
  hands_.clear();
  if (!record.hands.empty()) matches_.push_back(std::move(record));
}

}  // namespace qv::sim
