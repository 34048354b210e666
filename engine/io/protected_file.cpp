/*
 * Stores a key-value map as JSON together with an HMAC over its data, and gives it back only if
 * that HMAC matches. Saving turns the map into canonical text, computes the code and writes both
 * through the data folder. Loading goes the other way: parse within limits, check the form,
 * rebuild the map, then make the canonical text again from it and compare codes. Since both sides
 * work from the map, spacing and key order in the file do not matter, but values do.
 */
#include "engine/io/protected_file.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/net/json_reader.h"

namespace qv {

namespace {

constexpr int kFormatVersion = 1;
constexpr std::size_t kMacBytes = 32;  // HMAC-SHA256
// {"v":1,"data":{key: number or text},"mac":"..."} nests two levels; a stage save's game
// document, the largest value kept, is well under the size.
constexpr JsonLimits kFileLimits{.maxBytes = 1024 * 1024, .maxDepth = 2};

void logProblem(std::string_view name, const char* problem) {
  std::fprintf(stderr, "quorvel: protected file %.*s: %s\n", static_cast<int>(name.size()),
               name.data(), problem);
}

// Each value keeps its variant type, so 1250 held as a double is written as 1250.0. The object
// sorts its keys, as the map does.
nlohmann::json dataOf(const KeyValueMap& map) {
  nlohmann::json data = nlohmann::json::object();
  for (const auto& [key, value] : map.values()) {
    std::visit([&data, &key](const auto& v) { data[key] = v; }, value);
  }
  return data;
}

// The text the check covers: the compact JSON of the data with sorted keys, every number a
// double, so the same map always gives the same text.
std::string canonicalText(const KeyValueMap& map) { return dataOf(map).dump(); }

// Two digits a byte, high half first: 0x5a gives "5a".
std::string hexOf(const unsigned char* bytes, std::size_t size) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    hex += digits[bytes[i] >> 4];
    hex += digits[bytes[i] & 0x0F];
  }
  return hex;
}

std::string macOf(std::string_view text, std::string_view key) {
  // Sized for the largest digest OpenSSL has; size then says how many bytes were filled, 32 for
  // SHA-256.
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &size);
  return hexOf(mac, size);
}

// The lengths must match first, because the comparison reads a.size() bytes from both.
// CRYPTO_memcmp takes the same time wherever the first difference lies.
bool sameMac(const std::string& a, const std::string& b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// nullopt when the data holds anything but numbers and texts.
std::optional<KeyValueMap> mapOf(const nlohmann::json& data) {
  KeyValueMap map;
  for (const auto& [key, value] : data.items()) {
    // Integers count too and become doubles, so 1250 and 1250.0 in a file give the same map and
    // the same canonical text.
    if (value.is_number()) {
      map.set(key, value.get<double>());
    } else if (value.is_string()) {
      map.set(key, value.get<std::string>());
    } else {
      return std::nullopt;
    }
  }
  return map;
}

// JSON has no NaN or infinity, and the library would write null for them, which mapOf() refuses on
// loading. Checking before the save keeps such a map from replacing a readable file.
bool allFinite(const KeyValueMap& map) {
  for (const auto& [key, value] : map.values()) {
    if (const double* number = std::get_if<double>(&value); number && !std::isfinite(*number)) {
      return false;
    }
  }
  return true;
}

}  // namespace

double KeyValueMap::number(const std::string& key, double fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const double* number = std::get_if<double>(&it->second);
  return number ? *number : fallback;
}

std::string KeyValueMap::text(const std::string& key, std::string fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string* text = std::get_if<std::string>(&it->second);
  return text ? *text : fallback;
}

std::optional<KeyValueMap> loadProtected(const DataFolder& folder, std::string_view name,
                                         std::string_view key) {
  auto text = folder.readText(name);
  // No log line here: a missing file is normal, and the folder has already reported one it could
  // not read.
  if (!text) return std::nullopt;
  JsonRead read = readJson(*text, kFileLimits);
  if (!read.value) {
    logProblem(name, (read.why + "; read as missing").c_str());
    return std::nullopt;
  }
  const nlohmann::json& file = *read.value;
  if (!file.is_object()) {
    logProblem(name, "not a JSON object; read as missing");
    return std::nullopt;
  }
  auto version = file.find("v");
  auto data = file.find("data");
  auto mac = file.find("mac");
  // The order matters: each iterator is compared with end() before it is dereferenced.
  if (version == file.end() || *version != kFormatVersion || data == file.end() ||
      !data->is_object() || mac == file.end() || !mac->is_string()) {
    logProblem(name, "not in the expected form; read as missing");
    return std::nullopt;
  }
  auto map = mapOf(*data);
  if (!map) {
    logProblem(name, "holds a value that is neither number nor text; read as missing");
    return std::nullopt;
  }
  const auto& macText = mac->get_ref<const std::string&>();
  // The code is made from the rebuilt map, not from the bytes of the file. 32 bytes in hex make 64
  // characters, and any other length fails before an HMAC is computed.
  if (macText.size() != kMacBytes * 2 || !sameMac(macText, macOf(canonicalText(*map), key))) {
    logProblem(name, "integrity check failed; read as missing");
    return std::nullopt;
  }
  return map;
}

bool saveProtected(const DataFolder& folder, std::string_view name, const KeyValueMap& map,
                   std::string_view key) {
  if (!allFinite(map)) {
    logProblem(name, "not saved: a number is not finite");
    return false;
  }
  std::string data;
  try {
    // dump() throws on text that is not valid UTF-8; caught here, so the caller gets false and the
    // old file stays.
    data = canonicalText(map);
  } catch (const nlohmann::json::exception&) {
    logProblem(name, "not saved: a text is not valid UTF-8");
    return false;
  }
  // The text is joined by hand so that the data goes in exactly as it was signed. Only hex digits
  // go between the last quotes, so nothing needs escaping.
  std::string text = R"({"v":)" + std::to_string(kFormatVersion) + R"(,"data":)" + data +
                     R"(,"mac":")" + macOf(data, key) + R"("})";
  return folder.writeText(name, text);
}

}  // namespace qv
