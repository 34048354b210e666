#pragma once

#include <string>
#include <string_view>

namespace qv::server {

std::string sha256Hex(std::string_view data);
// Raw 32-byte HMAC-SHA256 of `data` under `key`.
std::string hmacSha256(std::string_view key, std::string_view data);
std::string base64Encode(std::string_view data);
std::string base64UrlEncode(std::string_view data);
// Accepts canonical text without padding; `ok` tells whether it was.
std::string base64UrlDecode(std::string_view text, bool& ok);
// Comparison whose time does not depend on where the texts differ.
bool constantTimeEqual(std::string_view a, std::string_view b);

}  // namespace qv::server
