#pragma once
// The JSON bodies of the three score-service calls, before their signature is added.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace qv::game {

// The program's identifier at the score service.
inline constexpr std::int64_t kScoreAppId = 63476765;

// userLogin: the uid is both the device and the Google id; no photo address is sent.
nlohmann::json scoreLoginBody(const std::string& uid, const std::string& country,
                              const std::string& nickname);

nlohmann::json addScoreBody(std::int64_t userId, std::int64_t points);

// getTopScore of `period` ("WEEK", "MONTH", "TOTAL"); "userCity" only for a local ranking.
nlohmann::json topScoreBody(std::int64_t userId, const std::string& period,
                            const std::string& country);

}  // namespace qv::game
