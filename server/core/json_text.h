#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace qv::server {

using Json = nlohmann::json;

// JSON text is read with qv::readJson (engine/net/json_reader.h), which bounds size and depth.

// Compact JSON text that never throws (invalid UTF-8 is replaced).
std::string toText(const Json& value);

// True when `s` is well-formed UTF-8.
bool isValidUtf8(std::string_view s);

// Number of UTF-8 characters in a valid UTF-8 text.
std::size_t utf8Length(std::string_view s);

}  // namespace qv::server
