/*
 * Computes SHA-256 digests and HMACs through OpenSSL and converts bytes to hex and base64 text.
 * One encoder serves both base64 forms, which differ in alphabet and padding. Decoding covers the
 * URL form only and accepts just the text that base64UrlEncode would produce.
 */
#include "server/core/digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace qv::server {
namespace {

std::string toHex(const unsigned char* bytes, std::size_t n) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    // The high half comes first, so byte 0xAF becomes "af".
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 15]);
  }
  return out;
}

std::string digestHex(const EVP_MD* md, std::string_view data) {
  // The buffer has room for OpenSSL's largest digest, and n receives the real length: 32 bytes for
  // SHA-256, so 64 hex characters.
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(data.data(), data.size(), out, &n, md, nullptr);
  return toHex(out, n);
}

constexpr char kStd[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrl[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string encode(std::string_view data, const char* alphabet, bool pad) {
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < data.size(); i += 3) {
    // The casts keep bytes from 0x80 up from spreading sign bits over their neighbours. Three
    // bytes make 24 bits, cut into four groups of six: "Man" gives "TWFu".
    const unsigned v = (static_cast<unsigned char>(data[i]) << 16) |
                       (static_cast<unsigned char>(data[i + 1]) << 8) |
                       static_cast<unsigned char>(data[i + 2]);
    out.push_back(alphabet[(v >> 18) & 63]);
    out.push_back(alphabet[(v >> 12) & 63]);
    out.push_back(alphabet[(v >> 6) & 63]);
    out.push_back(alphabet[v & 63]);
  }
  // One byte left over gives two characters and two bytes give three: "A" becomes "QQ", or "QQ=="
  // with padding.
  const std::size_t rest = data.size() - i;
  if (rest > 0) {
    unsigned v = static_cast<unsigned char>(data[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(data[i + 1]) << 8;
    out.push_back(alphabet[(v >> 18) & 63]);
    out.push_back(alphabet[(v >> 12) & 63]);
    if (rest == 2) out.push_back(alphabet[(v >> 6) & 63]);
    if (pad) out.append(rest == 1 ? "==" : "=");
  }
  return out;
}

}  // namespace

std::string sha256Hex(std::string_view data) { return digestHex(EVP_sha256(), data); }

std::string hmacSha256(std::string_view key, std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, &n);
  // The bytes are raw and may include zeros, so the length is passed along.
  return std::string(reinterpret_cast<const char*>(out), n);
}

std::string base64Encode(std::string_view data) { return encode(data, kStd, true); }

std::string base64UrlEncode(std::string_view data) { return encode(data, kUrl, false); }

// Failure returns an empty string, and so does decoding empty text; only ok tells them apart.
std::string base64UrlDecode(std::string_view text, bool& ok) {
  ok = false;
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '-') v = 62;
    else if (c == '_') v = 63;
    else return {};
    // Bits already written out are not cleared. They drift off the top of the unsigned value, and
    // only the lowest bits still counted are used.
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  // Leftover bits must be zero, so each byte string has exactly one text.
  if (bits >= 6 || (buffer & ((1u << bits) - 1)) != 0) return {};
  ok = true;
  return out;
}

bool constantTimeEqual(std::string_view a, std::string_view b) {
  // CRYPTO_memcmp takes a single length, so the sizes must match first. Only the content is
  // compared in constant time, not the length.
  if (a.size() != b.size()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace qv::server
