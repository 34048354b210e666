/*
 * Signs and checks three-part tokens. Both directions compute the HMAC over the encoded header and
 * claims as they stand in the token, so JSON spacing or key order cannot matter. Checking goes
 * from cheap to costly, and no JSON is parsed until the signature holds.
 */
#include "server/auth/jwt.h"

#include "engine/net/json_reader.h"
#include "server/core/digest.h"

namespace qv::server {

std::string signJwt(const Json& claims, std::string_view key) {
  static const std::string header = base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})");
  const std::string body = header + "." + base64UrlEncode(toText(claims));
  return body + "." + base64UrlEncode(hmacSha256(key, body));
}

std::optional<Json> verifyJwt(std::string_view token, std::string_view key) {
  if (token.size() > 8192) return std::nullopt;
  const auto first = token.find('.');
  // A missing first dot is passed on as npos, so one test covers both dots. A third dot would land
  // in the signature part, where the decoder refuses it.
  const auto second = first == std::string_view::npos ? first : token.find('.', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view signedPart = token.substr(0, second);
  bool ok = false;
  const std::string signature = base64UrlDecode(token.substr(second + 1), ok);
  if (!ok || !constantTimeEqual(signature, hmacSha256(key, signedPart))) return std::nullopt;
  const std::string header = base64UrlDecode(token.substr(0, first), ok);
  if (!ok) return std::nullopt;
  const auto headerJson = qv::readJson(header, {.maxDepth = 4}).value;
  // contains has to come before the lookup, because operator[] on a const object requires the key
  // to exist.
  if (!headerJson || !headerJson->is_object() || !headerJson->contains("alg") ||
      (*headerJson)["alg"] != "HS256") {
    return std::nullopt;
  }
  const std::string claims = base64UrlDecode(token.substr(first + 1, second - first - 1), ok);
  if (!ok) return std::nullopt;
  auto claimsJson = qv::readJson(claims, {.maxDepth = 8}).value;
  if (!claimsJson || !claimsJson->is_object()) return std::nullopt;
  return claimsJson;
}

}  // namespace qv::server
