/*
 * Computes an MD5 digest through OpenSSL and writes it as hexadecimal text.
 */
#include "engine/net/score_hash.h"

#include <openssl/evp.h>

#include <cstdio>

namespace qv {

std::string md5Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr) != 1) {
    std::fprintf(stderr, "quorvel: md5: digest unavailable\n");
    return {};
  }
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  // A byte gives two digits, high half first: 0xd4 becomes "d4", and MD5's 16 bytes become 32
  // digits.
  for (unsigned int i = 0; i < size; ++i) {
    hex += digits[digest[i] >> 4];
    hex += digits[digest[i] & 0x0F];
  }
  return hex;
}

// A failed digest gives "" here too.
std::string scoreHash(std::string_view uuid, std::string_view secret) {
  std::string text(uuid);
  text.append(secret);
  return md5Hex(text);
}

}  // namespace qv
