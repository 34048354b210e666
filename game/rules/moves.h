#pragma once
// The rules of play common to the three rule sets: playable tiles, the boneyard, applying a move,
// the next turn, a finished or blocked hand.

#include <optional>
#include <string_view>

#include "game/rules/match_state.h"
#include "game/rules/random.h"

namespace qv::rules {

// A move: a seat and a tile placed on a line, or a pass (no tile).
struct Move {
  int seat = -1;
  std::optional<Tile> tile;
  LineKey key = LineKey::L;

  static Move play(int seat, Tile tile, LineKey key) { return Move{seat, tile, key}; }
  static Move pass(int seat) { return Move{seat, std::nullopt, LineKey::L}; }
  bool isPass() const { return !tile.has_value(); }
  bool operator==(const Move&) const = default;
};

// Hands each playable tile of the hand to `visit` in the order Dominoes_getValid lists them.
template <class Visit>
void Dominoes_visitValid(const Board& board, bool spinner4, const TileList& hand, Visit&& visit) {
  if (board.empty()) {
    for (Tile t : hand) visit(t);
    return;
  }
  const PipList open = Dominoes_getEndpoints(board, spinner4);
  std::uint32_t taken = 0;
  for (int i = 0; i < open.size(); ++i) {
    const std::uint32_t fits = hand.mask() & Tiles_showing(static_cast<std::uint8_t>(1u << open[i])) & ~taken;
    if (fits == 0) continue;
    taken |= fits;
    for (Tile t : hand) {
      if ((fits & t.bit()) != 0) visit(t);
    }
  }
}

// The tiles of the hand that can be played now: every tile on the empty board; otherwise, for each
// open pip in order and within it in hand order, the tiles showing it.
TileList Dominoes_getValid(const Board& board, bool spinner4, const TileList& hand);
TileList Dominoes_getValid(const MatchState& state, const TileList& hand);

// The tiles that can be drawn, one bit per tile; none under Block.
std::uint32_t Dominoes_boneyardMask(const MatchState& state);
// The tiles that can be drawn, in a fresh random order.
TileList Dominoes_getBoneyard(const MatchState& state, RandomSource& random);

// The seat after the turn holder, wrapping to seat 0 (seat 0 when no seat holds the turn).
int Dominoes_getNextPlayerTurn(const MatchState& state);
// The first seat whose hand is empty, -1 for none.
int Dominoes_whoPlayerDone(const MatchState& state);
// True when the boneyard is empty and no tile of any hand can be played.
bool Dominoes_isStuck(const MatchState& state);
// The same for the tiles held in all hands (MatchState_handsMask), when the caller has them already.
bool Dominoes_isStuck(const MatchState& state, std::uint32_t hands);

// Why the move cannot be applied, or nothing when it can: the seat must hold the turn, the tile must
// be in its hand and, on a non-empty board, show the open pip of a line that takes tiles.
std::optional<std::string_view> Dominoes_moveRefusal(const MatchState& state, const Move& move);

struct AppliedMove {
  bool applied = false;
  int points = 0;
};
// Applies a move that Dominoes_moveRefusal accepts: the All Fives points (computed on the board before
// the tile is placed), the board, the hand, the score and the turn. The board is left as placed, its
// first double not yet re-rooted, exactly as the next document carries it. A refused move changes
// nothing.
AppliedMove Dominoes_applyMove(MatchState& state, const Move& move);
// The same for a move already known to be accepted, such as the CPU's own choice, without testing it
// again. A move Dominoes_moveRefusal refuses must not be given. The move comes by value: it fits in a
// register, and one written to memory field by field just before is slow to read back whole.
AppliedMove Dominoes_applyAllowedMove(MatchState& state, Move move);

// A tile drawn from the boneyard joins the seat's hand and is counted in boneyardDraw.
bool Dominoes_draw(MatchState& state, int seat, Tile tile);

}  // namespace qv::rules
