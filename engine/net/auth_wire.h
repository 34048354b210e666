#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace qv {

// What the sign-in service hands out on an anonymous sign-up or a token refresh.
struct IssuedToken {
  std::string idToken;
  std::string refreshToken;
  std::string userId;
  std::int64_t expiresInSeconds = 0;
};

// The reply of "accounts:signUp": idToken, refreshToken, localId, expiresIn (a number as text).
std::optional<IssuedToken> parseSignUpReply(const nlohmann::json& reply);
// The reply of "token": id_token, refresh_token, user_id, expires_in (a number as text).
std::optional<IssuedToken> parseRefreshReply(const nlohmann::json& reply);

// The error code of a refused call ({"error":{"message":"INVALID_REFRESH_TOKEN",...}}), or "".
std::string authErrorCode(const nlohmann::json& reply);
// Whether a refused refresh means the session is gone for good, so only a new sign-up helps.
bool isDeadSessionError(const std::string& code);

}  // namespace qv
