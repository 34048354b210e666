#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::server {

using Json = nlohmann::json;

// Deepest nesting of objects and arrays in a JSON text, found without building it, so a hostile
// body cannot exhaust the stack of the parser.
std::size_t jsonNestingDepth(std::string_view text);

// Parses a request body; nullopt for bad JSON or nesting deeper than `maxDepth`.
std::optional<Json> parseJson(std::string_view text, std::size_t maxDepth = 64);

// Compact JSON text that never throws (invalid UTF-8 is replaced).
std::string toText(const Json& value);

// True when `s` is well-formed UTF-8.
bool isValidUtf8(std::string_view s);

// Number of UTF-8 characters in a valid UTF-8 text.
std::size_t utf8Length(std::string_view s);

}  // namespace quorvel::server
