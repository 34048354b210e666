#pragma once
// JSON text in and out at the edges of the rules. Reading never throws and refuses texts too large or
// too deeply nested to be a game document; writing never throws either.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "game/rules/result.h"

namespace qv::rules {

inline constexpr std::size_t kMaxDocumentBytes = 64 * 1024;
inline constexpr int kMaxDocumentDepth = 16;

Result<nlohmann::json> Json_parse(std::string_view text);
// Compact text; invalid UTF-8 in a text value is replaced rather than thrown on.
std::string Json_text(const nlohmann::json& value);

// A JSON number that holds a whole number in [low, high].
std::optional<long long> Json_wholeNumber(const nlohmann::json& value, long long low, long long high);
// The text in double quotes, cut to 40 bytes, for messages about what a document holds.
std::string Text_quoted(std::string_view text);
// The member of an object, or nullptr when the value is no object or lacks the key.
const nlohmann::json* Json_member(const nlohmann::json& object, const char* key);

}  // namespace qv::rules
