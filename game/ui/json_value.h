#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qv::game {

// The value under a top-level key of a JSON object text; nothing when the key is absent or the
// text is not a JSON object (or not one readJson accepts with its default limits).
std::optional<nlohmann::json> JSON_getValue(std::string_view json, const std::string& key);

}  // namespace qv::game
