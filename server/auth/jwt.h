#pragma once

#include "server/core/json_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv::server {

// Compact JWS with HS256: header.claims.signature, each part base64url.
std::string signJwt(const Json& claims, std::string_view key);

// The claims of a token whose signature holds under `key` and whose header names HS256;
// nullopt otherwise. Times are not checked here.
std::optional<Json> verifyJwt(std::string_view token, std::string_view key);

}  // namespace qv::server
