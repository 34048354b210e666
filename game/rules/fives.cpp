/*
 * Scores All Fives moves and prepares the next round. For a board with tiles, the counts at the
 * open ends are worked out once; each playable tile is then tried on a copy of them, and the new
 * sum scores if it is a multiple of five. The option list, the best option and the points of a
 * single move share this evaluation, so they agree on every score. An empty board has its own
 * path, since an opening tile scores by its own pips.
 */
#include "game/rules/fives.h"

#include <span>

#include "game/rules/deal.h"
#include "game/rules/moves.h"
#include "game/rules/open_ends.h"

namespace qv::rules {

namespace {

// The whole count is the score: 15 gives 15, 12 gives 0.
int scoreOf(int count) { return count % 5 == 0 ? count : 0; }

// A line may exist with only its starting pip, so having the key is not enough; it must hold a
// tile.
int attachedToSpinner(const Board& board) {
  int attached = 0;
  for (LineKey k : kLineKeys) attached += board.has(k) && board.line(k).holdsTile() ? 1 : 0;
  return attached;
}

LineCounts linePointsOf(const Board& board, const OpenEndList& ends) {
  LineCounts counts;
  for (OpenEnd end : ends) {
    if (end.centre && board.spinner) {
      // The tiles whose owner is the spinner: the first of every line that holds one.
      if (attachedToSpinner(board) < 2) counts.set(LineCounts::S, 2 * board.spinner->lo());
    } else if (end.centre) {
      // Without a spinner each free side of the origin counts its own pip: 35 alone gives 3 on L
      // and 5 on R. A side of size 1 holds just that pip; a longer one is counted through its
      // outer tile.
      for (LineKey k : {LineKey::L, LineKey::R}) {
        if (board.line(k).size() == 1) counts.set(LineCounts::keyOf(k), board.line(k)[0]);
      }
    } else {
      const Line& line = board.line(end.line);
      // A double at the end counts both halves, so a line ending in 66 adds 12.
      counts.set(LineCounts::keyOf(end.line), line.endsWithDouble() ? 2 * line.back() : line.back());
    }
  }
  return counts;
}

// What every option on one board is evaluated against: its open ends and their counts.
struct FivesBoard {
  FivesBoard(const Board& b, bool spinner4) : board(b), ends(Dominoe_getEndpoints_ins(b, spinner4)), counts(linePointsOf(b, ends)) {}
  // Only a reference, so the board must outlive this object. The field order matters as well: the
  // counts are computed from the ends, which must be initialized first.
  const Board& board;
  OpenEndList ends;
  LineCounts counts;
};

// Hands each option of one playable tile on a non-empty board to `take`, in listing order.
template <class Take>
void visitTileOptions(const FivesBoard& fives, Tile tile, Take&& take) {
  static constexpr LineKey kOriginKeys[] = {LineKey::L, LineKey::R};
  const Board& board = fives.board;
  for (OpenEnd end : fives.ends) {
    if (!Dominoe_canEndpointMatch(board, end, tile)) continue;
    std::span<const LineKey> candidates;
    if (end.centre) {
      candidates = board.spinner ? std::span<const LineKey>{kLineKeys} : std::span<const LineKey>{kOriginKeys};
    } else {
      // A one-element view into the shared key table, so both kinds of end go through the same
      // loop.
      candidates = {&kLineKeys[LineKey_index(end.line)], 1};
    }
    for (LineKey k : candidates) {
      if (!board.has(k)) continue;
      const Line& line = board.line(k);
      const Pip open = line.back();
      // The centre offers only its free sides; a taken side is offered by that line's outer tile.
      if (!tile.shows(open) || (end.centre && line.holdsTile())) continue;
      const Pip outer = tile.other(open);
      // Works on a copy so that options do not affect each other. With 35 on the board the counts
      // are 3 and 5; playing 25 on R replaces the 5 with 2, and 3 + 2 scores 5.
      LineCounts after = fives.counts;
      after.set(LineCounts::keyOf(k), tile.isDouble() ? 2 * outer : outer);
      // The spinner stops counting once a second tile touches it.
      if (after.sides() > 1) after.reset(LineCounts::S);
      const int points = scoreOf(after.sum());
      take(Option{tile, k, points, points});
    }
  }
}

Option openingOption(Tile tile) {
  const int points = scoreOf(tile.pipTotal());
  // The extra 1 for a double breaks ties without changing the points: 55 carries 10 and 11, 46
  // carries 10 and 10.
  return Option{tile, LineKey::L, points, points + (tile.isDouble() ? 1 : 0)};
}

}  // namespace

LineCounts Dominoes_Fives_getLinePoints(const Board& board, bool spinner4) {
  return linePointsOf(board, Dominoe_getEndpoints_ins(board, spinner4));
}

LineCounts Dominoes_Fives_getLinePoints(const MatchState& state) {
  return Dominoes_Fives_getLinePoints(state.match, state.spinner4);
}

namespace {

// Hands every All Fives option of the hand to `take`, in listing order.
template <class Take>
void visitFivesOptions(const MatchState& state, const TileList& hand, Take&& take) {
  const Board& board = state.match;
  if (board.empty()) {
    for (Tile t : hand) take(openingOption(t));
    return;
  }
  const FivesBoard fives(board, state.spinner4);
  Dominoes_visitValid(board, state.spinner4, hand, [&](Tile t) { visitTileOptions(fives, t, take); });
}

}  // namespace

OptionList Dominoes_Fives_getPriorityList(const MatchState& state, const TileList& hand) {
  OptionList options;
  visitFivesOptions(state, hand, [&options](const Option& o) { options.push_back(o); });
  return options;
}

std::optional<Option> Dominoes_Fives_bestOption(const MatchState& state, const TileList& hand) {
  BestOption best;
  // Passed as an lvalue, so the visitor updates this very object and the result can be read from
  // it afterwards.
  visitFivesOptions(state, hand, best);
  return best.best;
}

// 0 stands both for a legal move that scores nothing and for one that cannot be played, so it does
// not tell whether a move is legal.
int Dominoes_Fives_getPointsOfMove(const MatchState& state, Tile tile, LineKey key, const TileList& hand) {
  if (!hand.contains(tile)) return 0;
  const Board& board = state.match;
  // Opening options are listed on L only, so any other line gives 0 here too.
  if (board.empty()) return key == LineKey::L ? openingOption(tile).points : 0;
  if ((tile.bit() & Board_playableTiles(board, state.spinner4)) == 0) return 0;
  std::optional<int> points;
  visitTileOptions(FivesBoard(board, state.spinner4), tile, [&](const Option& o) {
    if (o.line_key == key && !points) points = o.points;
  });
  return points.value_or(0);
}

int Dominoes_Fives_whoPlayerDone(const MatchState& state) {
  for (int i = 0; i < state.validSeatCount(); ++i) {
    // The first seat in order to reach the target is returned, even if a later seat has more
    // points. -1 means nobody has.
    if (state.seats[i].points >= kFivesTarget) return i;
  }
  return -1;
}

int Dominoes_Fives_round(int value) {
  if (value <= 0) return 0;
  // Indexed by the remainder, this moves to the nearest multiple of five: 12 has remainder 2 and
  // drops to 10, 13 has remainder 3 and rises to 15.
  static constexpr int kShift[5] = {0, -1, -2, 2, 1};
  return value + kShift[value % 5];
}

MatchState Dominoes_Fives_newRoundState(const MatchState& state, int roundWinner, RandomSource& random) {
  MatchState next = state;
  Dominoes_redeal(next, random);
  // Set after the redeal so that the winner has the last word on who opens. A number that is no
  // seat leaves the turn as the redeal left it.
  if (next.isSeat(roundWinner)) next.playerTurn = roundWinner;
  return next;
}

}  // namespace qv::rules
