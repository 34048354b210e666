/*
 * Turns each database operation into one HTTP request and hands long-lived listening to
 * DatabaseListeners. The public operations choose a method and a JSON body and meet in call(),
 * which gives TokenCalls a builder that makes the request once the token is known. Input that
 * cannot be sent is refused through TokenCalls too, so the caller still gets an id. The pump
 * drives both halves through pumpFrame().
 */
#include "engine/cloud/database_client.h"

#include "engine/core/game.h"
#include "engine/cloud/auth_client.h"
#include "engine/net/db_wire.h"
#include "engine/net/service_address.h"
#include "engine/net/url_text.h"

namespace qv {
namespace {

// The JSON text of a value to write; nullopt when it cannot be written as JSON (a text that
// is not UTF-8).
std::optional<std::string> bodyOf(const nlohmann::json& value) {
  // dump() throws on invalid UTF-8 by default; catching that here lets callers refuse the call
  // instead of throwing into the game.
  try {
    return value.dump();
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace

DatabaseClient::DatabaseClient(Game& game)
    : game_(game),
      pump_(game.service<NetPump>()),
      main_(serviceBase(game.settings(), "database_url", "/db/main")),
      games_(serviceBase(game.settings(), "games_database_url", "/db/games")),
      calls_(game, game.service<AuthClient>(), AsyncKind::Database, "database"),
      listeners_(game, game.service<AuthClient>()) {
  // Registration comes after calls_ and listeners_ are built, because pumpFrame() uses both.
  pump_.add(*this);
}

// Leaves the pump before the members that pumpFrame() uses are destroyed.
DatabaseClient::~DatabaseClient() { pump_.remove(*this); }

RequestId DatabaseClient::read(std::string_view instance, std::string_view path) {
  return call("read", "GET", instance, path, {}, false);
}

RequestId DatabaseClient::exists(std::string_view instance, std::string_view path) {
  // The finish step replaces the shallow reply with a bool: null becomes false, anything else
  // true.
  return call("exists", "GET", instance, path, {}, false, "shallow=true",
              [](AsyncEvent& event) { event.value = !event.value.is_null(); });
}

RequestId DatabaseClient::write(std::string_view instance, std::string_view path,
                                const nlohmann::json& value) {
  auto body = bodyOf(value);
  if (!body) return calls_.refuse("write", instance, "the value is not valid JSON text");
  return call("write", "PUT", instance, path, std::move(*body), true);
}

RequestId DatabaseClient::update(std::string_view instance, std::string_view path,
                                 const nlohmann::json& changes) {
  // An array, text or null skips bodyOf() and is refused with the same message as an object
  // holding text that is not UTF-8.
  auto body = changes.is_object() ? bodyOf(changes) : std::nullopt;
  if (!body) return calls_.refuse("update", instance, "the changes are not a JSON object");
  return call("update", "PATCH", instance, path, std::move(*body), true);
}

RequestId DatabaseClient::push(std::string_view instance, std::string_view path,
                               const nlohmann::json& value) {
  auto body = bodyOf(value);
  if (!body) return calls_.refuse("push", instance, "the value is not valid JSON text");
  return call("push", "POST", instance, path, std::move(*body), true);
}

RequestId DatabaseClient::remove(std::string_view instance, std::string_view path) {
  return call("remove", "DELETE", instance, path, {}, true);
}

RequestId DatabaseClient::listen(std::string_view instance, std::string_view path) {
  pump_.keepRunning();
  if (instance.empty()) {
    // Uses "cancel", the type a failing listener's last event has, so the game can handle both in
    // one place.
    return calls_.refuse("cancel", path,
                         "no database address (settings \"server\" or \"database_url\")");
  }
  return listeners_.listen(dbLocationUrl(instance, path));
}

void DatabaseClient::stopListening(RequestId listener) { listeners_.stop(listener); }

nlohmann::json DatabaseClient::serverTimestamp() { return {{".sv", "timestamp"}}; }

void DatabaseClient::pumpFrame() {
  calls_.pumpFrame();
  listeners_.pumpFrame();
}

RequestId DatabaseClient::call(std::string type, std::string_view method, std::string_view instance,
                               std::string_view path, std::string body, bool exclusive,
                               std::string_view query, TokenCalls::Finish finish) {
  pump_.keepRunning();
  if (instance.empty()) {
    return calls_.refuse(std::move(type), path,
                         "no database address (settings \"server\" or \"database_url\")");
  }
  // The builder outlives this call, so it owns strings rather than views. It is mutable because it
  // moves its body out.
  auto build = [url = dbLocationUrl(instance, path), method = std::string(method),
                query = std::string(query),
                body = std::move(body)](const std::string& token) mutable {
    HttpRequest request;
    request.method = method;
    request.url = url;
    std::string fields = query;
    // With token T, exists() ends in "?shallow=true&auth=T" and read() in "?auth=T"; with an empty
    // token, read() adds no "?" at all.
    if (!token.empty()) fields += (fields.empty() ? "auth=" : "&auth=") + percentEncode(token);
    if (!fields.empty()) request.url += "?" + fields;
    // Only GET and DELETE come with an empty body: even a null value is dumped as the four
    // characters "null".
    if (!body.empty()) request.headers = {{"Content-Type", "application/json"}};
    request.body = std::move(body);  // a call is built once
    return request;
  };
  return calls_.start(std::move(type), exclusive, std::move(build), std::move(finish));
}

}  // namespace qv
