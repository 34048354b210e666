#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::server {

// Cryptographically strong random bytes (OpenSSL). Used for tokens, ids and keys.
std::string randomBytes(std::size_t count);

// `count` characters drawn uniformly from `alphabet` (at most 256 characters).
std::string randomText(std::size_t count, std::string_view alphabet);

std::uint64_t randomNumber();

}  // namespace quorvel::server
