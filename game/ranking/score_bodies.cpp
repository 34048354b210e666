/*
 * Fills in the fields of the login, points and ranking calls as JSON objects that share one app
 * id; signing and sending happen elsewhere.
 */
#include "game/ranking/score_bodies.h"

namespace qv::game {

nlohmann::json scoreLoginBody(const std::string& uid, const std::string& country,
                              const std::string& nickname) {
  // A braced list made up of pairs that start with a string becomes a JSON object, not an array.
  return {{"appId", kScoreAppId}, {"deviceId", uid},      {"googleId", uid},
          {"userCity", country},  {"userName", nickname}, {"userPhotoUrl", ""}};
}

nlohmann::json addScoreBody(std::int64_t userId, std::int64_t points) {
  return {{"appId", kScoreAppId}, {"userId", userId}, {"points", points}};
}

nlohmann::json topScoreBody(std::int64_t userId, const std::string& period,
                            const std::string& country) {
  nlohmann::json body = {{"appId", kScoreAppId}, {"userId", userId},       {"type", period},
                         {"categoryId", 1},      {"subCategoryId", 1}};
  // With no country the key is absent, not empty.
  if (!country.empty()) body["userCity"] = country;
  return body;
}

}  // namespace qv::game
