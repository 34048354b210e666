/*
 * Handles signed score calls in a fixed order: the caller's token is read, the gate admits the
 * request, method and call name are checked, then the token, the body and the signature, and last
 * the call itself runs. Each refusal replies at once and ends the call. Calls that change the
 * board reply through the durable writer, so a success is not reported ahead of the data behind
 * it. Fields are parsed into optionals, and an empty optional means a refused field.
 */
#include "server/scores/score_service.h"

#include "engine/net/json_reader.h"
#include "server/scores/score_row_json.h"

#include <cmath>
#include <optional>

namespace qv::server {
namespace {

// handle() cuts this many characters off the path to get the call name, so it must match the
// routed path exactly.
constexpr std::string_view kPrefix = "/scoreapi2/service/scoreapi/";

Json status(int code, const char* message) {
  return {{"status", {{"code", code}, {"message", message}}}};
}

// The same message goes to the client and into the response's log reason, so it must hold nothing
// the client may not read.
Response failure(unsigned http, int code, const char* message) {
  Response r = Response::json(http, status(code, message));
  r.logReason = message;
  return r;
}

Response notSignedIn() {
  Response r = failure(401, 6, "Sign-in required: Authorization: Bearer <id token>");
  // HTTP asks a 401 reply to name the accepted scheme in this header.
  r.headers.emplace_back("WWW-Authenticate", "Bearer");
  return r;
}

Response notYours() { return failure(403, 7, "Permission denied: not the caller's user"); }

// The caller of "Authorization: Bearer <id token>" (the scheme in any case), when the token is
// valid and unexpired.
std::optional<Identity> bearerCaller(const Request& request, const Accounts& accounts) {
  constexpr std::string_view kScheme = "bearer ";
  const std::string_view header = request.authorization;
  // A header of just the scheme and its space carries no token, so it ends here without a call to
  // verify.
  if (header.size() <= kScheme.size()) return std::nullopt;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    const char c = header[i];
    // Only A to Z are lowered, independent of the locale; kScheme must therefore stay in lower
    // case.
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kScheme[i]) {
      return std::nullopt;
    }
  }
  return accounts.verify(header.substr(kScheme.size()));
}

// A whole number given as a JSON number or as a text of digits.
std::optional<std::int64_t> wholeNumber(const Json& body, const char* key) {
  const auto it = body.find(key);
  if (it == body.end()) return std::nullopt;
  if (it->is_number_integer()) return it->get<std::int64_t>();
  if (it->is_number_float()) {
    const double v = it->get<double>();
    // The negated comparison also catches NaN. Below 1e15 a double holds whole numbers exactly and
    // fits in 64 bits: 12.0 gives 12, while 1.5 is refused.
    if (!(std::fabs(v) < 1e15) || v != std::floor(v)) return std::nullopt;
    return static_cast<std::int64_t>(v);
  }
  if (it->is_string()) {
    const std::string& s = it->get_ref<const std::string&>();
    // Eighteen digits stay below the 64-bit limit of about 9.22e18, so the sum below cannot
    // overflow. Signs and spaces are refused, so a text is never negative.
    if (s.empty() || s.size() > 18) return std::nullopt;
    std::int64_t v = 0;
    for (char c : s) {
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + (c - '0');
    }
    return v;
  }
  return std::nullopt;
}

// An absent key gives an empty text, while a value of another type or over the limit gives
// nullopt. The limit counts bytes, so accented letters use up more than one.
std::optional<std::string> shortText(const Json& body, const char* key, std::size_t maxBytes) {
  const auto it = body.find(key);
  if (it == body.end()) return std::string();
  if (!it->is_string() || it->get_ref<const std::string&>().size() > maxBytes) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

void ScoreService::handle(const Request& request, std::shared_ptr<Exchange> exchange) {
  const auto caller = bearerCaller(request, accounts_);
  // The gate sees the uid when there is one and an empty text otherwise, so calls without a valid
  // token pass through it as well.
  if (!gate_.admit(request, caller ? caller->uid : "", *exchange)) return;
  if (request.method != Method::Post) return exchange->reply(failure(405, 2, "Method not allowed"));
  // Relies on the path starting with kPrefix; only the length is used here.
  const std::string call = request.path.substr(kPrefix.size());
  if (call != "userLogin" && call != "addScore" && call != "getTopScore") {
    return exchange->reply(failure(404, 2, "Unknown call"));
  }
  // Before the signature, so a call refused for its token leaves its uuid unused.
  if (!caller) return exchange->reply(notSignedIn());
  const auto body = qv::readJson(request.body, {.maxDepth = 8}).value;
  if (!body || !body->is_object()) return exchange->reply(failure(400, 2, "The body must be a JSON object"));
  const auto uuid = body->find("uuid");
  const auto hash = body->find("hash");
  if (uuid == body->end() || hash == body->end() || !uuid->is_string() || !hash->is_string()) {
    return exchange->reply(failure(401, 3, "Missing signature"));
  }
  // A valid verdict also uses up the uuid, so a call refused further down for its fields needs a
  // fresh uuid and hash when sent again.
  switch (signatures_.check(uuid->get<std::string>(), hash->get<std::string>(), clock_->nowMs())) {
    case SignatureVerdict::BadHash:
      return exchange->reply(failure(401, 3, "Bad signature"));
    case SignatureVerdict::OutOfWindow:
      return exchange->reply(failure(401, 3, "Signature time out of range"));
    case SignatureVerdict::Replayed:
      return exchange->reply(failure(401, 3, "Signature used before"));
    case SignatureVerdict::Valid:
      break;
  }
  if (call == "userLogin") return userLogin(*body, *caller, std::move(exchange));
  if (call == "addScore") return addScore(*body, *caller, std::move(exchange));
  getTopScore(*body, *caller, std::move(exchange));
}

// The response is built now and held in the callback, whose shared pointer keeps the exchange
// alive until the writer runs it.
void ScoreService::answer(std::shared_ptr<Exchange> exchange, Json reply) {
  writer_.whenDurable([exchange, r = Response::json(200, reply)]() mutable {
    exchange->reply(std::move(r));
  });
}

const ScoreUser* ScoreService::callersUser(const Json& body, const Identity& caller,
                                           const char* badFields, Exchange& exchange) {
  const auto appId = wholeNumber(body, "appId");
  const auto userId = wholeNumber(body, "userId");
  if (!appId || !userId) {
    exchange.reply(failure(400, 2, badFields));
    return nullptr;
  }
  // A user of another app is reported as unknown, just like an id that does not exist. HTTP 200
  // with code 5 makes the client drop the points.
  const ScoreUser* u = board_.user(*userId);
  if (!u || u->appId != *appId) {
    exchange.reply(failure(200, 5, "Unknown user"));
    return nullptr;
  }
  // An account kept from before binding is refused too, until its owner logs in again.
  if (u->ownerUid != caller.uid) {
    exchange.reply(notYours());
    return nullptr;
  }
  return u;
}

void ScoreService::userLogin(const Json& body, const Identity& caller,
                             std::shared_ptr<Exchange> exchange) {
  const auto appId = wholeNumber(body, "appId");
  const auto deviceId = shortText(body, "deviceId", 128);
  const auto googleId = shortText(body, "googleId", 128);
  const auto userName = shortText(body, "userName", 64);
  const auto userCity = shortText(body, "userCity", 16);
  const auto photo = shortText(body, "userPhotoUrl", 1024);
  // An absent deviceId reads as an empty text, hence its own check. Name, city and photo may be
  // empty.
  if (!appId || !deviceId || deviceId->empty() || !googleId || !userName || !userCity || !photo) {
    return exchange->reply(failure(400, 2, "Bad login fields"));
  }
  // Rankings show googleId, and a client finds its own row by it: both ids are the caller's.
  if (*deviceId != caller.uid || *googleId != caller.uid) return exchange->reply(notYours());
  const ScoreUser* u = board_.login(
      {0, *appId, *deviceId, *googleId, *userName, *userCity, *photo, caller.uid});
  // The board can refuse the login as well, and that counts as another player's user.
  if (!u) return exchange->reply(notYours());
  Json reply = status(1, "OK");
  // The fields join "status" at the top level and come from the stored user, so the client learns
  // the id the board gave it.
  reply.update({{"userId", u->userId},     {"appId", u->appId},       {"deviceId", u->deviceId},
                {"googleId", u->googleId}, {"userName", u->userName}, {"userCity", u->userCity}});
  answer(std::move(exchange), std::move(reply));
}

void ScoreService::addScore(const Json& body, const Identity& caller,
                            std::shared_ptr<Exchange> exchange) {
  const ScoreUser* u = callersUser(body, caller, "Bad score fields", *exchange);
  if (!u) return;
  const auto points = wholeNumber(body, "points");
  // Runs after the user check, so code 4 is seen only by the user's owner. Zero, 1.5 and a missing
  // value all end here, while the text "12" passes.
  if (!points || *points < 1 || *points > kMaxPointsPerCall) {
    return exchange->reply(failure(200, 4, "Points must be a whole number from 1 to 100000"));
  }
  board_.addPoints(u->userId, *points, clock_->nowMs());
  answer(std::move(exchange), status(1, "OK"));
}

void ScoreService::getTopScore(const Json& body, const Identity& caller,
                               std::shared_ptr<Exchange> exchange) {
  const auto type = body.find("type");
  const auto city = shortText(body, "userCity", 16);
  // A missing or non-text type is treated like an unknown name. A missing userCity becomes an
  // empty text, which asks for the ranking of all countries.
  const auto period = type != body.end() && type->is_string()
                          ? scorePeriodNamed(type->get<std::string>())
                          : std::nullopt;
  if (!period || !city) return exchange->reply(failure(400, 2, "Bad ranking fields"));
  const ScoreUser* u = callersUser(body, caller, "Bad ranking fields", *exchange);
  if (!u) return;
  const auto standing = board_.standing(*period, *city, clock_->nowMs(), u->userId,
                                        static_cast<std::int64_t>(kTopRows), kNeighbourPlaces);
  Json list = Json::array();
  for (const auto& row : standing.rows) list.push_back(scoreRowJson(row));
  Json reply = status(1, "OK");
  reply["ratingDatas"] = std::move(list);
  // A ranking changes nothing; its uuid is remembered at once and written behind the reply (a
  // crash in between could let that one read be replayed). It waits only to show points that
  // are not yet durable.
  if (board_.unsettled()) return answer(std::move(exchange), std::move(reply));
  exchange->reply(Response::json(200, reply));
}

}  // namespace qv::server
