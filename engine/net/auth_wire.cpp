/*
 * Reads the sign-in service's JSON replies into an IssuedToken or a short error code. Both token
 * parsers go through one all-or-nothing check and differ just in the key names they pass, so a
 * caller gets a complete token or nullopt. A refusal takes the other path: its code is cut out of
 * the reply first and then compared with the codes that mean the session is gone.
 */
#include "engine/net/auth_wire.h"

#include <charconv>

namespace qv {
namespace {

using nlohmann::json;

// A missing key and a value of another type both give "", which issued() then counts as a missing
// part.
std::string textField(const json& reply, const char* key) {
  const auto it = reply.find(key);
  return it != reply.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "3600" or 3600; nullopt for anything else or a lifetime that is not positive.
std::optional<std::int64_t> seconds(const json& reply, const char* key) {
  const auto it = reply.find(key);
  if (it == reply.end()) return std::nullopt;
  std::int64_t n = 0;
  if (it->is_number_integer()) {
    n = it->get<std::int64_t>();
  } else if (it->is_string()) {
    const auto& text = it->get_ref<const std::string&>();
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars stops at the first character that is not a digit, so without the end check
    // "3600s" would pass as 3600.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  return n > 0 ? std::optional<std::int64_t>(n) : std::nullopt;
}

std::optional<IssuedToken> issued(const json& reply, const char* idKey, const char* refreshKey,
                                  const char* userKey, const char* expiresKey) {
  if (!reply.is_object()) return std::nullopt;
  IssuedToken t{textField(reply, idKey), textField(reply, refreshKey), textField(reply, userKey),
                0};
  const auto lifetime = seconds(reply, expiresKey);
  // One missing part makes the whole reply unusable, so no caller has to cope with a token that
  // lacks its user or lifetime.
  if (t.idToken.empty() || t.refreshToken.empty() || t.userId.empty() || !lifetime) {
    return std::nullopt;
  }
  t.expiresInSeconds = *lifetime;
  return t;
}

}  // namespace

std::optional<IssuedToken> parseSignUpReply(const json& reply) {
  return issued(reply, "idToken", "refreshToken", "localId", "expiresIn");
}

std::optional<IssuedToken> parseRefreshReply(const json& reply) {
  return issued(reply, "id_token", "refresh_token", "user_id", "expires_in");
}

std::string authErrorCode(const json& reply) {
  if (!reply.is_object()) return {};
  const auto error = reply.find("error");
  if (error == reply.end()) return {};
  const std::string message = error->is_string()   ? error->get<std::string>()
                              : error->is_object() ? textField(*error, "message")
                                                   : std::string();
  // Some services add a detail: "TOO_MANY_ATTEMPTS_TRY_LATER : ...".
  return message.substr(0, message.find(' '));
}

// The match is exact, so pass the code as authErrorCode() cuts it, without the detail after the
// space.
bool isDeadSessionError(const std::string& code) {
  return code == "INVALID_REFRESH_TOKEN" || code == "TOKEN_EXPIRED" || code == "USER_NOT_FOUND";
}

}  // namespace qv
