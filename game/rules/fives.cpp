#include "game/rules/fives.h"

#include <span>

#include "game/rules/deal.h"
#include "game/rules/moves.h"
#include "game/rules/open_ends.h"

namespace qv::rules {

int LineCounts::sum() const {
  int total = 0;
  for (const auto& c : byKey) total += c.value_or(0);
  return total;
}

namespace {

int scoreOf(int count) { return count % 5 == 0 ? count : 0; }

int attachedToSpinner(const Board& board) {
  int attached = 0;
  for (LineKey k : kLineKeys) attached += board.has(k) && board.line(k).holdsTile() ? 1 : 0;
  return attached;
}

// Lists the options of one playable tile on a non-empty board.
void appendTileOptions(const Board& board, bool spinner4, const LineCounts& counts, Tile tile, OptionList& out) {
  static constexpr LineKey kOriginKeys[] = {LineKey::L, LineKey::R};
  for (OpenEnd end : Dominoes_getEndpointMatchs(board, spinner4, tile)) {
    std::span<const LineKey> candidates;
    if (end.centre) {
      candidates = board.spinner ? std::span<const LineKey>{kLineKeys} : std::span<const LineKey>{kOriginKeys};
    } else {
      candidates = {&kLineKeys[LineKey_index(end.line)], 1};
    }
    for (LineKey k : candidates) {
      if (!board.has(k)) continue;
      const Line& line = board.line(k);
      const Pip open = line.back();
      // The centre offers only its free sides; a taken side is offered by that line's outer tile.
      if (!tile.shows(open) || (end.centre && line.holdsTile())) continue;
      const Pip outer = tile.other(open);
      LineCounts after = counts;
      after.byKey[LineCounts::keyOf(k)] = tile.isDouble() ? 2 * outer : outer;
      int sides = 0;
      for (int key = LineCounts::L; key <= LineCounts::D; ++key) sides += after.byKey[key] ? 1 : 0;
      // The spinner stops counting once a second tile touches it.
      if (sides > 1) after.byKey[LineCounts::S].reset();
      const int points = scoreOf(after.sum());
      out.push_back(Option{tile, k, points, points});
    }
  }
}

Option openingOption(Tile tile) {
  const int points = scoreOf(tile.pipTotal());
  return Option{tile, LineKey::L, points, points + (tile.isDouble() ? 1 : 0)};
}

}  // namespace

LineCounts Dominoes_Fives_getLinePoints(const Board& board, bool spinner4) {
  LineCounts counts;
  for (OpenEnd end : Dominoe_getEndpoints_ins(board, spinner4)) {
    if (end.centre && board.spinner) {
      if (attachedToSpinner(board) < 2) counts.byKey[LineCounts::S] = 2 * board.spinner->lo();
    } else if (end.centre) {
      for (LineKey k : {LineKey::L, LineKey::R}) {
        if (board.line(k).size() == 1) counts.byKey[LineCounts::keyOf(k)] = board.line(k)[0];
      }
    } else {
      const Line& line = board.line(end.line);
      counts.byKey[LineCounts::keyOf(end.line)] = line.endsWithDouble() ? 2 * line.back() : line.back();
    }
  }
  return counts;
}

LineCounts Dominoes_Fives_getLinePoints(const MatchState& state) {
  return Dominoes_Fives_getLinePoints(state.match, state.spinner4);
}

OptionList Dominoes_Fives_getPriorityList(const MatchState& state, const TileList& hand) {
  OptionList options;
  const Board& board = state.match;
  if (board.empty()) {
    for (Tile t : hand) options.push_back(openingOption(t));
    return options;
  }
  const LineCounts counts = Dominoes_Fives_getLinePoints(state);
  for (Tile t : Dominoes_getValid(state, hand)) appendTileOptions(board, state.spinner4, counts, t, options);
  return options;
}

int Dominoes_Fives_getPointsOfMove(const MatchState& state, Tile tile, LineKey key, const TileList& hand) {
  if (!hand.contains(tile)) return 0;
  const Board& board = state.match;
  if (board.empty()) return key == LineKey::L ? openingOption(tile).points : 0;
  if ((tile.pipMask() & Dominoes_getEndpoints(board, state.spinner4).mask) == 0) return 0;
  OptionList options;
  appendTileOptions(board, state.spinner4, Dominoes_Fives_getLinePoints(state), tile, options);
  for (const Option& o : options) {
    if (o.line_key == key) return o.points;
  }
  return 0;
}

int Dominoes_Fives_whoPlayerDone(const MatchState& state) {
  for (int i = 0; i < state.validSeatCount(); ++i) {
    if (state.seats[i].points >= kFivesTarget) return i;
  }
  return -1;
}

int Dominoes_Fives_round(int value) {
  if (value <= 0) return 0;
  static constexpr int kShift[5] = {0, -1, -2, 2, 1};
  return value + kShift[value % 5];
}

MatchState Dominoes_Fives_newRoundState(const MatchState& state, int roundWinner, RandomSource& random) {
  MatchState next = state;
  Dominoes_redeal(next, random);
  if (next.isSeat(roundWinner)) next.playerTurn = roundWinner;
  return next;
}

}  // namespace qv::rules
