#include "server/core/random.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace quorvel::server {

std::string randomBytes(std::size_t count) {
  std::string out(count, '\0');
  if (count > 0 &&
      RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) {
    throw std::runtime_error("random generator failed");
  }
  return out;
}

std::string randomText(std::size_t count, std::string_view alphabet) {
  // Rejection sampling keeps every character equally likely.
  const unsigned n = static_cast<unsigned>(alphabet.size());
  const unsigned limit = 256 - (256 % n);
  std::string out;
  out.reserve(count);
  while (out.size() < count) {
    for (unsigned char b : randomBytes(count * 2)) {
      if (b >= limit) continue;
      out.push_back(alphabet[b % n]);
      if (out.size() == count) break;
    }
  }
  return out;
}

std::uint64_t randomNumber() {
  const std::string bytes = randomBytes(8);
  std::uint64_t v = 0;
  for (unsigned char b : bytes) v = (v << 8) | b;
  return v;
}

}  // namespace quorvel::server
