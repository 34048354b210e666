#pragma once
// A score board of many players written into a data folder before its server starts, through
// the server's own ScoreBoard, so the rows are exactly those its logins and addScore calls
// keep. Filling it through HTTP would take one signed-in account and several signed calls per
// player.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qv::bench {

struct ScoreSeed {
  int players = 100'000;
  int maxEntriesPerPlayer = 24;     // each player has 1 to this many additions of points
  std::int64_t spanMs = 365LL * 86'400'000;  // spread over this time before nowMs
  std::int64_t nowMs = 0;
  std::int64_t appId = 0;
};

// The countries the seeded players (and a bench's own players) come from, most common first.
const std::vector<std::string>& benchCountries();

// Fills the score tables of `dataDir`'s database and returns the number of point additions
// written: 0, with a line on stderr, on failure.
std::int64_t seedScoreBoard(const std::filesystem::path& dataDir, const ScoreSeed& seed);

}  // namespace qv::bench
