#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/net/http_client.h"

namespace qv {

// The score service's calls.
enum class ScoreCall { UserLogin, AddScore, GetTopScore };

// "/scoreapi2/service/scoreapi/userLogin", ".../addScore", ".../getTopScore".
std::string_view scoreCallPath(ScoreCall call);

// What signs one score request: the uuid (UTC+4 time digits, "-", 32 random characters) and
// the MD5 of the uuid followed by the shared secret, in lower-case hexadecimal.
struct ScoreSignature {
  std::string uuid;
  std::string hash;
};

// The request of one score-service call: POST to `base` + its path, a JSON body of `fields`
// with the signature's "uuid" and "hash" added, JSON accepted back, and the player's id token
// as "Authorization: Bearer <token>". The service answers no call without a valid token of the
// player the call is about, so the token is not optional here.
HttpRequest scoreRequest(std::string_view base, ScoreCall call, nlohmann::json fields,
                         const ScoreSignature& signature, std::string_view idToken);

}  // namespace qv
