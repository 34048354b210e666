#pragma once
// The hash that signs a score-service call, made by the client and checked by the server.

#include <string>
#include <string_view>

namespace qv {

// MD5 of the bytes as 32 lower-case hexadecimal digits ("" if the digest is unavailable).
std::string md5Hex(std::string_view bytes);

// The hash of a score call: MD5 of its uuid followed by the shared secret.
std::string scoreHash(std::string_view uuid, std::string_view secret);

}  // namespace qv
