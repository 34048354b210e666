#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qv::server {

// Percent-decoding; with `plusIsSpace` a '+' reads as a space (form and query encoding).
// nullopt for a malformed escape.
std::optional<std::string> percentDecode(std::string_view text, bool plusIsSpace);

std::string percentEncode(std::string_view text);

// "a=1&b=two" into names and values; malformed pairs are skipped.
std::map<std::string, std::string> parseQuery(std::string_view query);

}  // namespace qv::server
