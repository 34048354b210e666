#pragma once

#include "server/core/result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qv::server {

// Cryptographically strong random bytes (OpenSSL). Used for tokens, ids and keys.
Result<std::string> randomBytes(std::size_t count);

// `count` characters drawn uniformly from `alphabet` (at most 256 characters).
Result<std::string> randomText(std::size_t count, std::string_view alphabet);

Result<std::uint64_t> randomNumber();

}  // namespace qv::server
