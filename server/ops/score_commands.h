#pragma once

#include "server/core/clock.h"
#include "server/ops/operator_commands.h"
#include "server/scores/score_board.h"

#include <cstddef>
#include <memory>
#include <string>

namespace qv::server {

// What the operator's "scores" command asks for: one ranking, best first.
struct ScoresQuery {
  static constexpr std::size_t kDefaultLimit = 100;
  // Rows of the longest names and photo addresses, every byte a control character that JSON
  // writes as six, come to some 7 KB: this many stay within the operator socket's reply cap.
  static constexpr std::size_t kMaxLimit = 5'000;

  ScorePeriod period = ScorePeriod::Week;
  std::string country;  // "" for worldwide
  std::size_t limit = kDefaultLimit;
};

// True for two or three letters A-Z, the country codes a ranking is kept for.
bool isCountryCode(const std::string& text);

// The query in the arguments {"period": "WEEK"|"MONTH"|"TOTAL", "country": CC, "limit": N},
// each optional, or what is wrong with them.
Result<ScoresQuery> scoresQueryOf(const Json& args);

// "scores" {"period", "country", "limit"}: the rows of that ranking at this moment, as the
// score service's rankings show them, once every point already counted is durable.
void addScoreCommands(OperatorCommands& commands, const ScoreBoard& board, DurableWriter& writer,
                      std::shared_ptr<const Clock> clock);

}  // namespace qv::server
