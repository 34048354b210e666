#pragma once
// Recorded matches for the history's tests: self-played under fixed seeds, so every case sees
// real documents.

#include <vector>

#include "game/history/match_record.h"
#include "game/sim/match_recorder.h"
#include "game/sim/self_play.h"

namespace qv::history::test {

inline std::vector<MatchRecord> selfPlayed(rules::Rules rules, int players, int matches, std::uint64_t seed) {
  sim::MatchRecorder recorder(1'700'000'000'000LL);
  sim::SelfPlayOptions options;
  options.rules = rules;
  options.players = players;
  options.matches = matches;
  options.seed = seed;
  options.checkDocuments = true;
  sim::SelfPlay_run(options, &recorder);
  return recorder.matches();
}

inline MatchRecord oneMatch(rules::Rules rules, int players, std::uint64_t seed) {
  auto matches = selfPlayed(rules, players, 1, seed);
  return matches.empty() ? MatchRecord{} : matches.front();
}

}  // namespace qv::history::test
