#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace qv {

// Where one online service answers, from the game's settings: the service's own setting
// (e.g. "auth_url") when it is given, else the "server" setting (every service at one base)
// followed by the service's path there (e.g. "/auth"). "" when neither is set. Trailing
// slashes are dropped, so callers append "/..." paths.
std::string serviceBase(const nlohmann::json& settings, std::string_view ownKey,
                        std::string_view pathOnServer);

}  // namespace qv
