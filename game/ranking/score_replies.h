#pragma once
// Readers of the score service's replies and of the server's time. Each takes the HTTP status
// and the body as it came; a body that does not hold is refused, never thrown on.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ranking/leaderboard_rows.h"

namespace qv::game {

struct ScoreLogin {
  std::int64_t userId = 0;
  std::string userCity;
  nlohmann::json reply;  // the whole reply object, as the login file keeps it
};

// A userLogin reply: HTTP 200 and a JSON object with a whole-number "userId".
std::optional<ScoreLogin> readScoreLogin(int httpStatus, std::string_view body);

enum class DeliveryVerdict {
  Delivered,  // "code" 1
  Keep,       // a transport failure or "code" 100 (try again later): the points wait
  Drop,       // rejected, or an answer without a code: the points are lost
};

DeliveryVerdict readDeliveryVerdict(int httpStatus, std::string_view body);

struct ScoreRanking {
  std::vector<LeaderboardRow> rows;  // in the order of "ratingDatas"
  int refusedRows = 0;               // rows without a whole-number "userPlace", left out
};

// A getTopScore reply with "status" "code" 1; nullopt for any failure.
std::optional<ScoreRanking> readScoreRanking(int httpStatus, std::string_view body);

// The "timestamp" (milliseconds since 1970, UTC) of a server_timestamp reply.
std::optional<std::int64_t> readServerTimestamp(int httpStatus, std::string_view body);

}  // namespace qv::game
