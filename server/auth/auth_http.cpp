/*
 * Answers the sign-up and token refresh routes on top of Accounts. handle takes a request through
 * the gate, then the method, API key and path checks, and passes it to signUp or token, which turn
 * the account's data into JSON. Refusals share one error shape built by authError. A refresh is
 * answered at once, while a successful sign-up is answered only when the writer reports its data
 * durable.
 */
#include "server/auth/auth_http.h"

#include "engine/net/json_reader.h"
#include "server/http/internal_error.h"
#include "server/http/url.h"

namespace qv::server {
namespace {

// {"error":{"code":400,"message":CODE,...}}, the identity service's error shape.
Response authError(unsigned status, const std::string& code) {
  // Statuses other than 404 and 429 are labelled INVALID_ARGUMENT, so a new kind of error needs
  // its own branch here.
  Response r = Response::json(
      status, Json{{"error",
                    {{"code", status},
                     {"message", code},
                     {"errors", Json::array({{{"message", code}, {"domain", "global"},
                                              {"reason", "invalid"}}})},
                     {"status", status == 404   ? "NOT_FOUND"
                                : status == 429 ? "RESOURCE_EXHAUSTED"
                                                : "INVALID_ARGUMENT"}}}});
  r.logReason = code;
  return r;
}

std::map<std::string, std::string> tokenParameters(const Request& request) {
  // Matching a part of the header lets "application/json; charset=utf-8" count as JSON. Unreadable
  // JSON gives an empty map, which token then reports as INVALID_GRANT_TYPE; values that are not
  // strings are dropped as if missing.
  if (request.contentType.find("application/json") != std::string::npos) {
    std::map<std::string, std::string> out;
    const auto body = qv::readJson(request.body, {.maxDepth = 4}).value;
    if (body && body->is_object()) {
      for (const auto& [k, v] : body->items()) {
        if (v.is_string()) out[k] = v.get<std::string>();
      }
    }
    return out;
  }
  return parseQuery(request.body);
}

constexpr double kSecondsPerHour = 3600;

}  // namespace

// Accounts, writer, gate and settings are kept by reference and must outlive this object. The
// limiter gets a rate per second and a capacity: a cap of 3 per hour becomes 3 / 3600 and 3.
AuthHttp::AuthHttp(Accounts& accounts, DurableWriter& writer, RequestGate& gate,
                   std::shared_ptr<const Clock> clock, const Settings& settings)
    : accounts_(accounts), writer_(writer), gate_(gate), clock_(std::move(clock)),
      settings_(settings),
      signUps_(settings.signUpsPerAddressPerHour / kSecondsPerHour,
               settings.signUpsPerAddressPerHour) {}

bool AuthHttp::admitSignUp(const Request& request) {
  const double now = static_cast<double>(clock_->nowMs()) / 1000;
  // Pruning rides on sign-ups, at most once in 600 seconds. The last prune starts at 0, so under a
  // wall clock the first sign-up prunes too.
  if (now - lastPruneSeconds_ > 600) {
    signUps_.prune(now);
    lastPruneSeconds_ = now;
  }
  return signUps_.allow(request.remoteAddress, now);
}

void AuthHttp::handle(const Request& request, std::shared_ptr<Exchange> exchange) {
  // Counted by address: these calls come before the caller has a token.
  if (!gate_.admit(request, "", *exchange)) return;
  // A wrong method gets the same answer as an unknown path.
  if (request.method != Method::Post) return exchange->reply(authError(404, "NOT_FOUND"));
  if (!settings_.apiKey.empty()) {
    const std::string* key = request.queryValue("key");
    if (!key || *key != settings_.apiKey) {
      return exchange->reply(authError(400, "API_KEY_INVALID"));
    }
  }
  if (request.path == "/auth/v1/accounts:signUp") return signUp(request, std::move(exchange));
  if (request.path == "/auth/v1/token") return token(request, std::move(exchange));
  exchange->reply(authError(404, "NOT_FOUND"));
}

void AuthHttp::signUp(const Request& request, std::shared_ptr<Exchange> exchange) {
  if (!request.body.empty()) {
    // The body only has to be a JSON object; its fields are not used. Checking it before
    // admitSignUp means a malformed request does not use up the address's allowance.
    const auto body = qv::readJson(request.body, {.maxDepth = 4}).value;
    if (!body || !body->is_object()) return exchange->reply(authError(400, "INVALID_JSON"));
  }
  if (!admitSignUp(request)) return exchange->reply(authError(429, "TOO_MANY_ATTEMPTS_TRY_LATER"));
  const Result<Accounts::Issued> issued = accounts_.signUp();
  if (!issued) return exchange->reply(internalError("sign-up: " + issued.error()));
  // The lifetime is sent as text in seconds and must agree with Accounts::kIdTokenLifetimeMs, here
  // and in token.
  Response reply = Response::json(200, Json{{"kind", "identitytoolkit#SignupNewUserResponse"},
                                            {"idToken", issued->idToken},
                                            {"refreshToken", issued->refreshToken},
                                            {"expiresIn", "3600"},
                                            {"localId", issued->uid}});
  // Replying earlier could hand out tokens for an account that a crash then loses. The lambda
  // shares ownership of the exchange to keep it alive until then, and is mutable so the reply can
  // be moved out.
  writer_.whenDurable([exchange, reply = std::move(reply)]() mutable {
    exchange->reply(std::move(reply));
  });
}

void AuthHttp::token(const Request& request, std::shared_ptr<Exchange> exchange) {
  const auto params = tokenParameters(request);
  const auto grant = params.find("grant_type");
  if (grant == params.end() || grant->second != "refresh_token") {
    return exchange->reply(authError(400, "INVALID_GRANT_TYPE"));
  }
  const auto token = params.find("refresh_token");
  if (token == params.end() || token->second.empty()) {
    return exchange->reply(authError(400, "MISSING_REFRESH_TOKEN"));
  }
  const auto issued = accounts_.refresh(token->second);
  if (!issued) return exchange->reply(authError(400, "INVALID_REFRESH_TOKEN"));
  // Nothing was stored by the refresh, so there is no write to wait for. The same id token is sent
  // under two names.
  exchange->reply(Response::json(200, Json{{"access_token", issued->idToken},
                                           {"expires_in", "3600"},
                                           {"token_type", "Bearer"},
                                           {"refresh_token", issued->refreshToken},
                                           {"id_token", issued->idToken},
                                           {"user_id", issued->uid},
                                           {"project_id", "quorvel"}}));
}

}  // namespace qv::server
