#pragma once
// All Fives: the count of the open ends, the points of a move, the option list of a hand, rounding,
// the match winner and the next round.

#include <array>
#include <optional>

#include "game/rules/match_state.h"
#include "game/rules/options.h"
#include "game/rules/random.h"

namespace qv::rules {

inline constexpr int kFivesTarget = 100;

// The count of each open end: "S" (the spinner while fewer than two tiles touch it), "L", "R", "U", "D".
struct LineCounts {
  enum Key { S = 0, L, R, U, D };

  static int keyOf(LineKey k) { return 1 + LineKey_index(k); }
  std::optional<int> at(int key) const { return has(key) ? std::optional<int>(value_[key]) : std::nullopt; }
  bool has(int key) const { return (present_ & (1u << key)) != 0; }
  void set(int key, int count) {
    value_[key] = count;
    present_ = static_cast<std::uint8_t>(present_ | (1u << key));
  }
  void reset(int key) {
    value_[key] = 0;
    present_ = static_cast<std::uint8_t>(present_ & ~(1u << key));
  }
  // How many of "L", "R", "U", "D" are present.
  int sides() const {
    static constexpr std::uint8_t kBits[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    return kBits[(present_ >> 1) & 0xf];
  }
  int sum() const { return value_[0] + value_[1] + value_[2] + value_[3] + value_[4]; }

 private:
  std::array<int, 5> value_{};  // 0 where absent
  std::uint8_t present_ = 0;
};

LineCounts Dominoes_Fives_getLinePoints(const Board& board, bool spinner4);
LineCounts Dominoes_Fives_getLinePoints(const MatchState& state);

// Every move the hand can make with the points it would score; priority is the points, plus 1 for a
// double on the empty board.
OptionList Dominoes_Fives_getPriorityList(const MatchState& state, const TileList& hand);

// The best of Dominoes_Fives_getPriorityList without building the list.
std::optional<Option> Dominoes_Fives_bestOption(const MatchState& state, const TileList& hand);

// The points the move scores on the current board: those of the option with this tile and line, 0
// when the list holds none.
int Dominoes_Fives_getPointsOfMove(const MatchState& state, Tile tile, LineKey key, const TileList& hand);

// The first seat with 100 points or more, -1 for none.
int Dominoes_Fives_whoPlayerDone(const MatchState& state);

// The value rounded to the nearest multiple of five (remainders 1 and 2 down, 3 and 4 up); negative
// values give 0.
int Dominoes_Fives_round(int value);

// Deals the next round for the same seats and rules: fresh hands, the empty board, the round winner
// opens, every score kept.
MatchState Dominoes_Fives_newRoundState(const MatchState& state, int roundWinner, RandomSource& random);

}  // namespace qv::rules
