#pragma once
// Self-play: whole matches with every seat played as the CPU seat plays, on the same rules code the
// game uses. Deterministic for a seed.

#include <array>
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "game/rules/match_state.h"
#include "game/rules/move_path.h"
#include "game/rules/random.h"

namespace qv::sim {

struct SelfPlayOptions {
  rules::Rules rules = rules::Rules::Block;
  int players = 4;
  long long matches = 1;
  std::uint64_t seed = 1;
  // Also build every document the game would build, read it back as Dominoes_recv does and count
  // those refused or read into another state than the one played.
  bool checkDocuments = false;
};

struct SelfPlayTotals {
  long long matches = 0;
  long long moves = 0;   // every Dominoes_Move: tiles played and passes
  long long draws = 0;   // tiles drawn from the boneyard
  long long passes = 0;
  long long blocked = 0;  // hands that ended blocked
  long long rounds = 0;   // hands dealt and played (All Fives: every round)
  long long unfinished = 0;  // matches stopped at the safety limit on rounds
  std::array<long long, rules::kMaxSeats> wins_by_seat{};
  long long winnerPoints = 0;  // sum of the winners' match scores
  long long invalid_documents = 0;

  double avgWinnerPoints() const;
  bool operator==(const SelfPlayTotals&) const = default;
};

// Sees every position of every match: the state as the move left it (its record not yet re-rooted)
// and as the next document is received.
class PositionObserver {
 public:
  virtual ~PositionObserver() = default;
  virtual void position(const rules::MatchState& played, const rules::MatchState& received) = 0;
  // With documents checked: every document built, as it was read back.
  virtual void received(const nlohmann::json& /*document*/, const rules::Received& /*got*/) {}
  // A match is over; `winner` is -1 when it was stopped unfinished.
  virtual void matchEnded(const rules::MatchState& /*state*/, int /*winner*/) {}
};

// Ids of the self-play seats: the local seat, then "CPU_1" to "CPU_3", as in a match against the CPU.
inline constexpr std::array<const char*, rules::kMaxSeats> kSelfPlayIds{"local", "CPU_1", "CPU_2", "CPU_3"};

// Plays one dealt match to its end, adding to the totals (not to `matches`).
void SelfPlay_match(rules::MatchState& state, rules::RandomSource& random, SelfPlayTotals& totals,
                    bool checkDocuments = false, PositionObserver* observer = nullptr);

// Plays the matches; players outside 2..4 are brought into that range.
SelfPlayTotals SelfPlay_run(const SelfPlayOptions& options, PositionObserver* observer = nullptr);

}  // namespace qv::sim
