// Random sequences of legal and illegal moves and draws, played as an online match plays them
// (move -> next document -> received state) or as the CPU's (applied, then settled). After every step each of the 28 tiles lies in one
// place only: a hand, the board or the boneyard; a refused move or draw changes nothing; an
// applied move passes the turn to the next seat.

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/rules_checks.h"
#include "game/rules/deal.h"
#include "game/rules/fives.h"
#include "game/rules/move_path.h"
#include "game/rules/moves.h"

using namespace qv::rules;

namespace {

// Deals a match from the fuzz input and drives it step by step until it ends, the input runs out
// or this cap is reached. Each step picks a legal move, an arbitrary move or an arbitrary draw.
// Accepted moves go through apply, which settles the turn and, when a round ends, puts a new round
// in place. The match state and the count of dealt tiles change together, and the conservation
// check compares them after each change.
constexpr int kMaxSteps = 160;

// Holds one match between steps. Code that draws a tile or starts a round must update dealt_
// before calling checkConserved, or the check aborts on a correct state.
class PlayedMatch {
 public:
  PlayedMatch(MatchState state, std::uint64_t seed) : state_(std::move(state)), random_(seed) {
    dealt_ = std::popcount(qv::fuzz::Fuzz_checkTilesApart(state_));
    checkConserved();
  }

  // False once the match is over.
  bool step(FuzzedDataProvider& input) {
    // Values 0 and 3 both play legally, so about half the steps move the match forward.
    switch (input.ConsumeIntegralInRange(0, 3)) {
      case 0: return playLegal(input);
      case 1: return playAnyMove(input);
      case 2: drawAny(input); return true;
      default: return playLegal(input);
    }
  }

 private:
  int seat() const { return state_.playerTurn; }

  // Without a playable tile, the seat draws one tile and the step ends with no move made, so a
  // later step can draw again or play. It passes only when the boneyard is empty.
  bool playLegal(FuzzedDataProvider& input) {
    const TileList valid = Dominoes_getValid(state_, state_.seats[seat()].hand);
    if (valid.empty()) {
      const TileList boneyard = Dominoes_getBoneyard(state_, random_);
      if (boneyard.empty()) return apply(Move::pass(seat()), input.ConsumeBool());
      FUZZ_CHECK(Dominoes_draw(state_, seat(), boneyard[0]), "a tile of the boneyard cannot be drawn");
      ++dealt_;
      checkConserved();
      return true;
    }
    const Tile tile = valid[input.ConsumeIntegralInRange(0, valid.size() - 1)];
    std::vector<LineKey> keys;
    // Tries the tile on every line and keeps those the rules do not refuse. This ties two rule
    // functions together: a tile that Dominoes_getValid lists must have at least one line that
    // Dominoes_moveRefusal accepts.
    for (LineKey key : kLineKeys) {
      if (!Dominoes_moveRefusal(state_, Move::play(seat(), tile, key))) keys.push_back(key);
    }
    FUZZ_CHECK(!keys.empty(), "a playable tile fits no line");
    const LineKey key = keys[input.ConsumeIntegralInRange<std::size_t>(0, keys.size() - 1)];
    return apply(Move::play(seat(), tile, key), input.ConsumeBool());
  }

  bool playAnyMove(FuzzedDataProvider& input) {
    Move move;
    // The range goes one past the seat indices at both ends, so moves by no seat are tried too;
    // the tile may also stay unset.
    move.seat = input.ConsumeIntegralInRange(-1, kMaxSeats);
    if (input.ConsumeBool()) move.tile = Tile::fromIndex(input.ConsumeIntegralInRange(0, kTileCount - 1));
    move.key = kLineKeys[input.ConsumeIntegralInRange(0, kLineCount - 1)];
    if (!Dominoes_moveRefusal(state_, move)) return apply(move, input.ConsumeBool());
    // The refused move is tried on a copy, which leaves state_ as the reference to compare with.
    MatchState after = state_;
    FUZZ_CHECK(!Dominoes_applyMove(after, move).applied, "a refused move was applied");
    FUZZ_CHECK(after.sameGame(state_), "a refused move changed the match");
    FUZZ_CHECK(!Dominoes_Move(state_, move).ok(), "a refused move made a document");
    return true;
  }

  void drawAny(FuzzedDataProvider& input) {
    const int who = input.ConsumeIntegralInRange(-1, kMaxSeats);
    const Tile tile = Tile::fromIndex(input.ConsumeIntegralInRange(0, kTileCount - 1));
    const MatchState before = state_;
    // Only a successful draw adds to the count: 14 tiles dealt become 15, while a refused draw
    // leaves 14.
    if (Dominoes_draw(state_, who, tile)) {
      ++dealt_;
    } else {
      FUZZ_CHECK(state_.sameGame(before), "a refused draw changed the match");
    }
    checkConserved();
  }

  // Half the moves go the way of an online match (the next document, then received), the others
  // the way the CPU's do (applied to the state, then settled); both must agree on every check.
  EndCheck applyAndSettle(const Move& move, bool viaDocument) {
    if (!viaDocument) {
      FUZZ_CHECK(Dominoes_applyMove(state_, move).applied, "an accepted move was not applied");
      return Dominoes_settle(state_);
    }
    const auto next = Dominoes_Move(state_, move);
    FUZZ_CHECK(next.ok(), "an accepted move made no document");
    const auto got = Dominoes_recv(state_, next->document);
    FUZZ_CHECK(got.ok(), "the document of an accepted move is refused");
    state_ = got->state;
    return got->end;
  }

  // Returns whether the match goes on. The turn wraps round the table: after seat 3 of 4, (3 + 1)
  // % 4 gives seat 0.
  bool apply(const Move& move, bool viaDocument) {
    const EndCheck end = applyAndSettle(move, viaDocument);
    checkConserved();
    switch (end.end) {
      case HandEnd::NextTurn:
        FUZZ_CHECK(state_.playerTurn == (move.seat + 1) % state_.seatCount, "the turn did not pass to the next seat");
        FUZZ_CHECK(end.seat == state_.playerTurn, "the end check names another seat than the turn holder");
        return true;
      case HandEnd::RoundEnded:
        state_ = Dominoes_Fives_newRoundState(state_, end.seat, random_);
        // The new round has its own hands and board, so the tiles are counted afresh instead of
        // carrying on the old count.
        dealt_ = std::popcount(qv::fuzz::Fuzz_checkTilesApart(state_));
        checkConserved();
        return state_.isSeat(state_.playerTurn);
      case HandEnd::MatchWon:
      case HandEnd::Blocked:
        return false;
    }
    return false;
  }

  // Playing a tile only moves it from a hand to the board, so the number held stays equal to
  // dealt_. With a boneyard, held and undealt tiles must also be disjoint and together make the
  // full set.
  void checkConserved() {
    const std::uint32_t held = qv::fuzz::Fuzz_checkTilesApart(state_);
    FUZZ_CHECK(std::popcount(held) == dealt_, "a tile left or joined the hands and the board");
    const std::uint32_t boneyard = Dominoes_boneyardMask(state_);
    FUZZ_CHECK((held & boneyard) == 0, "a tile is in the boneyard and in play");
    if (state_.boneyard) FUZZ_CHECK((held | boneyard) == kFullSetMask, "a tile is nowhere");
    if (!state_.boneyard) FUZZ_CHECK(boneyard == 0, "a boneyard under Block");
  }

  MatchState state_;
  Xoshiro256 random_;
  // Tiles in the hands and on the board together, in the current round.
  int dealt_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto rules = static_cast<Rules>(input.ConsumeIntegralInRange(0, 2));
  const int seats = input.ConsumeIntegralInRange(kMinSeats, kMaxSeats);
  const std::uint64_t seed = input.ConsumeIntegral<std::uint64_t>();
  std::vector<std::string> ids;
  // The ids "p0", "p1" and so on are distinct, so the deal has to succeed.
  for (int i = 0; i < seats; ++i) ids.push_back("p" + std::to_string(i));
  Xoshiro256 dealRandom(seed);
  auto dealt = Dominoes_deal(rules, ids, dealRandom);
  FUZZ_CHECK(dealt.ok(), "a deal for distinct ids failed");
  PlayedMatch match(std::move(dealt.value()), seed);
  // An exhausted provider returns the lowest value of each range, so further steps would add no
  // new choices.
  for (int i = 0; i < kMaxSteps && input.remaining_bytes() > 0; ++i) {
    if (!match.step(input)) break;
  }
  return 0;
}
