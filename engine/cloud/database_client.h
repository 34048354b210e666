#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/base/async_event.h"
#include "engine/cloud/database_listeners.h"
#include "engine/cloud/net_pump.h"
#include "engine/cloud/token_calls.h"

namespace qv {

class AuthClient;
class Game;

// The realtime database as the game reaches it, one per game: game.service<DatabaseClient>().
// It speaks the Firebase Realtime Database REST and streaming protocol, with the player's id
// token (AuthClient) as "auth". An instance is named by its address ("<base>/db/main"); paths
// are "/"-separated keys ("Users/abc").
//
// Every call returns at once with an id; its reply comes in a later frame as an AsyncEvent of
// kind Database with that id, `type` naming the call, status Completed for an HTTP 200 reply
// with `value` its decoded body, Failed otherwise (a refusal keeps its HTTP status, e.g. 401
// for an access rule, and the error in `value`). Writes reach the database in the order they
// are made; a read waits for the writes made before it. Calls made while the sign-in or a
// token renewal is under way wait for the token. Game thread only.
class DatabaseClient final : public NetPumped {
 public:
  explicit DatabaseClient(Game& game);
  ~DatabaseClient() override;
  DatabaseClient(const DatabaseClient&) = delete;
  DatabaseClient& operator=(const DatabaseClient&) = delete;

  // The instances the settings name: "database_url", else "server" + "/db/main"; and
  // "games_database_url", else "server" + "/db/games". "" when not configured.
  const std::string& mainInstance() const { return main_; }
  const std::string& gamesInstance() const { return games_; }

  // The value at `path` (null when there is none). Type "read".
  RequestId read(std::string_view instance, std::string_view path);
  // Whether anything is at `path` (a shallow read): value true or false. Type "exists".
  RequestId exists(std::string_view instance, std::string_view path);
  // Replaces the value at `path`; server values such as serverTimestamp() are resolved by the
  // database and null deletes. Value: what was stored. Type "write".
  RequestId write(std::string_view instance, std::string_view path, const nlohmann::json& value);
  // Merges `changes` into `path`: each key is a path below it ("a/b" too). Type "update".
  RequestId update(std::string_view instance, std::string_view path, const nlohmann::json& changes);
  // Adds `value` under a new key below `path`: value {"name": the key}. Type "push".
  RequestId push(std::string_view instance, std::string_view path, const nlohmann::json& value);
  // Deletes the value at `path`: value null. Type "remove".
  RequestId remove(std::string_view instance, std::string_view path);

  // Listens to `path`: the whole value (type "value") at once and after every change; see
  // DatabaseListeners for drops and refusals. Returns the listener's id.
  RequestId listen(std::string_view instance, std::string_view path);
  // No event is posted for the listener after this (ones posted before may still arrive).
  // Ids that are no listener's are ignored.
  void stopListening(RequestId listener);

  // {".sv": "timestamp"}: the database puts its own time (ms since 1970) in its place.
  static nlohmann::json serverTimestamp();

  void pumpFrame() override;

 private:
  RequestId call(std::string type, std::string_view method, std::string_view instance,
                 std::string_view path, std::string body, bool exclusive,
                 std::string_view query = {}, TokenCalls::Finish finish = {});

  Game& game_;
  NetPump& pump_;
  std::string main_;
  std::string games_;
  TokenCalls calls_;
  DatabaseListeners listeners_;
};

}  // namespace qv
