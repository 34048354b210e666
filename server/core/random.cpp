/*
 * Draws all randomness from OpenSSL; text and numbers are built on randomBytes and pass its
 * failure up.
 */
#include "server/core/random.h"

#include <openssl/rand.h>

namespace qv::server {

Result<std::string> randomBytes(std::size_t count) {
  std::string out(count, '\0');
  if (count > 0 &&
      RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) {
    return failure("the random generator failed");
  }
  return out;
}

Result<std::string> randomText(std::size_t count, std::string_view alphabet) {
  // Rejection sampling keeps every character equally likely.
  const unsigned n = static_cast<unsigned>(alphabet.size());
  // For 94 characters, 256 % 94 is 68 and the limit 188: bytes from 188 up would favour the first
  // 68 characters, so they are dropped. An empty alphabet would divide by zero.
  const unsigned limit = 256 - (256 % n);
  std::string out;
  out.reserve(count);
  while (out.size() < count) {
    // More than needed, since some bytes are dropped; a shortfall draws again.
    const Result<std::string> bytes = randomBytes(count * 2);
    if (!bytes) return bytes.failed();
    for (unsigned char b : *bytes) {
      if (b >= limit) continue;
      out.push_back(alphabet[b % n]);
      if (out.size() == count) break;
    }
  }
  return out;
}

Result<std::uint64_t> randomNumber() {
  const Result<std::string> bytes = randomBytes(8);
  if (!bytes) return bytes.failed();
  std::uint64_t v = 0;
  for (unsigned char b : *bytes) v = (v << 8) | b;
  return v;
}

}  // namespace qv::server
