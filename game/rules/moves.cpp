/*
 * Decides which moves and draws are allowed and carries them out on a MatchState. Sets of tiles
 * are handled as bit masks, one bit per tile, so the boneyard and the blocked-hand test are a few
 * mask operations. One private check, refusalOf, stands behind both the refusal text and
 * Dominoes_applyMove, so the two cannot disagree. Dominoes_applyAllowedMove skips that check and
 * relies on its caller.
 */
#include "game/rules/moves.h"

#include "game/rules/fives.h"

namespace qv::rules {

TileList Dominoes_getValid(const Board& board, bool spinner4, const TileList& hand) {
  TileList valid;
  Dominoes_visitValid(board, spinner4, hand, [&valid](Tile t) { valid.push_back(t); });
  return valid;
}

TileList Dominoes_getValid(const MatchState& state, const TileList& hand) {
  return Dominoes_getValid(state.match, state.spinner4, hand);
}

std::uint32_t Dominoes_boneyardMask(const MatchState& state) {
  if (!state.boneyard) return 0;
  // What is left of the full set once held and placed tiles are taken out: with 14 tiles in hands
  // and 2 on the board, 12 bits remain.
  return kFullSetMask & ~(MatchState_handsMask(state) | state.match.tiles);
}

TileList Dominoes_getBoneyard(const MatchState& state, RandomSource& random) {
  const TileList ordered = TileList_fromMask(Dominoes_boneyardMask(state));
  // The shuffle works on a plain array, so the tiles are copied out of the list and back in the
  // new order.
  std::array<Tile, kTileCount> tiles{};
  const int n = ordered.size();
  for (int i = 0; i < n; ++i) tiles[i] = ordered[i];
  RandomDraws draws(random);
  Random_shuffle(draws, tiles.data(), n);
  TileList shuffled;
  for (int i = 0; i < n; ++i) shuffled.push_back(tiles[i]);
  return shuffled;
}

int Dominoes_getNextPlayerTurn(const MatchState& state) {
  const int n = state.validSeatCount();
  if (n == 0) return -1;
  if (!state.isSeat(state.playerTurn)) return 0;
  // With three seats, seat 1 gives 2 and seat 2 gives 0.
  return state.playerTurn + 1 < n ? state.playerTurn + 1 : 0;
}

int Dominoes_whoPlayerDone(const MatchState& state) {
  for (int i = 0; i < state.validSeatCount(); ++i) {
    // If several hands are empty, the lowest seat number is returned.
    if (state.seats[i].hand.empty()) return i;
  }
  return -1;
}

bool Dominoes_isStuck(const MatchState& state) { return Dominoes_isStuck(state, MatchState_handsMask(state)); }

bool Dominoes_isStuck(const MatchState& state, std::uint32_t hands) {
  // One tile left to draw is enough to keep the hand going, even when nobody can play now.
  if (state.boneyard && (kFullSetMask & ~(hands | state.match.tiles)) != 0) return false;
  return (hands & Board_playableTiles(state.match, state.spinner4)) == 0;
}

namespace {

// Why the move cannot be applied, nullptr when it can; a plain pointer so the play loop tests it in a
// register.
const char* refusalOf(const MatchState& state, const Move& move) {
  // The order of these tests matters: the seat is proved valid before it indexes the seats, a pass
  // leaves before the tile is dereferenced, and the empty board leaves before a line's last pip is
  // read.
  if (!state.isSeat(move.seat)) return "the move names no seat of the match";
  if (move.seat != state.playerTurn) return "it is not this player's turn";
  if (move.isPass()) return nullptr;
  if (!state.seats[move.seat].hand.contains(*move.tile)) return "the tile is not in the player's hand";
  const Board& board = state.match;
  if (board.empty()) return nullptr;
  const bool side = move.key == LineKey::U || move.key == LineKey::D;
  if (!board.has(move.key) || (side && !state.spinner4)) return "that line takes no tiles";
  if (!move.tile->shows(board.line(move.key).back())) return "the tile does not show the open pip of that line";
  return nullptr;
}

}  // namespace

std::optional<std::string_view> Dominoes_moveRefusal(const MatchState& state, const Move& move) {
  const char* refusal = refusalOf(state, move);
  if (refusal == nullptr) return std::nullopt;
  return std::string_view{refusal};
}

AppliedMove Dominoes_applyMove(MatchState& state, const Move& move) {
  if (refusalOf(state, move) != nullptr) return {};
  return Dominoes_applyAllowedMove(state, move);
}

AppliedMove Dominoes_applyAllowedMove(MatchState& state, Move move) {
  Seat& seat = state.seats[move.seat];
  int points = 0;
  if (!move.isPass()) {
    // The key is ignored on the empty board; "L" is the line the opening options are listed on.
    const LineKey key = state.match.empty() ? LineKey::L : move.key;
    // Scored before the tile is placed and removed, so the scoring sees the board and the hand as
    // they were before the move.
    if (state.rules == Rules::AllFives) points = Dominoes_Fives_getPointsOfMove(state, *move.tile, key, seat.hand);
    Board_place(state.match, *move.tile, key);
    seat.hand.remove(*move.tile);
    seat.points += points;
  }
  // Runs for a pass too, which changes nothing else in the state.
  state.playerTurn = Dominoes_getNextPlayerTurn(state);
  return {true, points};
}

bool Dominoes_draw(MatchState& state, int seat, Tile tile) {
  // The mask is 0 under Block, so every draw is refused there. Whose turn it is plays no part.
  if (!state.isSeat(seat) || (Dominoes_boneyardMask(state) & tile.bit()) == 0) return false;
  state.seats[seat].hand.push_back(tile);
  ++state.boneyardDraw;
  return true;
}

}  // namespace qv::rules
