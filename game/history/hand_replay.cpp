/*
 * Plays a hand's documents through the rules one after another, each against the state the
 * previous one left, and turns every accepted document into steps. The first document, or one
 * without a last move, becomes a deal; the others become draws followed by a play or a pass.
 */
#include "game/history/hand_replay.h"

#include "game/rules/move_path.h"

namespace qv::history {

using rules::Error;
using rules::MatchState;
using rules::TileList;

namespace {

// The tiles of `after` (and the one played) that `before` did not hold, in the order `after` holds them.
TileList drawnTiles(const TileList& before, const TileList& after, std::optional<rules::Tile> played) {
  TileList drawn;
  for (rules::Tile t : after)
    if (!before.contains(t)) drawn.push_back(t);
  // A tile drawn and played at once is in neither hand. If a seat draws 25 and 34 and plays 34,
  // the result is 25, then 34.
  if (played && !before.contains(*played) && !drawn.contains(*played)) drawn.push_back(*played);
  return drawn;
}

void addMoveSteps(HandReplay& replay, const MatchState& before, const rules::Received& got) {
  const rules::LastMove& move = *got.lastMove;
  const int seat = got.state.seatOf(move.player_uid);
  if (!got.state.isSeat(seat)) {
    replay.steps.push_back({StepKind::Deal, -1, std::nullopt, 0, got.state});
    return;
  }
  // Only the mover's hand grows in this copy; the rest of the table changes with the final step.
  MatchState drawing = before;
  for (rules::Tile t : drawnTiles(before.seats[seat].hand, got.state.seats[seat].hand, move.dominoe)) {
    drawing.seats[seat].hand.push_back(t);
    replay.steps.push_back({StepKind::Draw, seat, t, 0, drawing});
  }
  const StepKind kind = move.dominoe ? StepKind::Play : StepKind::Pass;
  replay.steps.push_back({kind, seat, move.dominoe, move.points, got.state});
}

}  // namespace

rules::Result<HandReplay> HandReplay_of(const HandRecord& hand) {
  if (hand.documents.empty()) return Error{"the hand holds no documents"};
  HandReplay replay;
  MatchState state;
  for (std::size_t i = 0; i < hand.documents.size(); ++i) {
    auto got = rules::Dominoes_recv(state, hand.documents[i]);
    if (!got) return Error{"document " + std::to_string(i) + " of the hand is refused: " + got.error()};
    if (i == 0 || !got->lastMove) {
      replay.steps.push_back({StepKind::Deal, -1, std::nullopt, 0, got->state});
    } else {
      addMoveSteps(replay, state, got.value());
    }
    // Moved only after the steps have copied it and compared it with the old state.
    state = std::move(got->state);
  }
  return replay;
}

}  // namespace qv::history
