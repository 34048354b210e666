#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/game.h"
#include "engine/testing/scratch_folder.h"
#include "engine/cloud/auth_client.h"
#include "engine/cloud/database_client.h"
#include "engine/cloud/storage_client.h"
#include "server/core/clock.h"
#include "server/embedded_server.h"

namespace qv::testing {

using nlohmann::json;

// Keeps every reply a game's entities receive.
class ReplyLog final : public Entity {
 public:
  void create() override { persistent = true; }
  void async(const AsyncEvent& event) override { events.push_back(event); }

  // The first reply to `id`, or null.
  const AsyncEvent* find(RequestId id) const;
  // Every reply to `id`, in order of arrival.
  std::vector<const AsyncEvent*> all(RequestId id) const;

  std::vector<AsyncEvent> events;
};

// One client game: headless, null canvas, no sound, the real HTTP client, its own data folder.
struct TestClient {
  std::filesystem::path dataDir;
  std::unique_ptr<Game> game;
  Ref<ReplyLog> log;

  AuthClient& auth() { return game->service<AuthClient>(); }
  DatabaseClient& db() { return game->service<DatabaseClient>(); }
  StorageClient& storage() { return game->service<StorageClient>(); }
  const std::string& uid() { return auth().userId(); }
  std::string record() { return "Users/" + uid(); }
};

// quorvel-server embedded on 127.0.0.1 in a scratch folder, on a clock the test moves, and
// the client games that talk to it. Games are stepped frame by frame until what a test waits
// for arrives; the bound is a number of frames, never a time.
class OnlineTest : public ::testing::Test {
 protected:
  static constexpr int kMaxFrames = 10000;  // a frame also sleeps 1 ms: at least 10 s

  void SetUp() override;
  void TearDown() override;

  std::string base() const { return server_->baseUrl(); }
  int serverPort() const { return server_->port(); }
  void advanceServerClock(std::int64_t ms) { serverClock_->advance(ms); }
  std::int64_t serverNowMs() const { return serverClock_->nowMs(); }
  void housekeep() { server_->housekeepNow(); }
  // Stops the server and starts it again on the same data folder (at another port).
  void restartServer();

  // A client whose services are all at `base` (the server's when empty), with its data in
  // the folder named `name` (a second client of the same name is the same player restarting).
  TestClient& addClient(const std::string& name, const std::string& base = "",
                        json extraSettings = json::object());
  void removeClient(TestClient& client);
  // Signs the client in; fails the test when that does not happen.
  void signIn(TestClient& client);

  // Steps every client until `done` holds; false after kMaxFrames frames.
  bool stepUntil(const std::function<bool()>& done);
  // Steps every client `frames` times, sleeping 1 ms after each round so the network moves.
  void stepFrames(int frames);
  // Steps until the reply to `id` arrives at `client`; a Cancelled event of type "timeout"
  // (and a test failure) when it does not.
  AsyncEvent replyTo(TestClient& client, RequestId id);

  // A room service function called as `client`, with "token" added: the HTTP reply.
  AsyncEvent callFunction(TestClient& client, const std::string& name, json body);
  // A started game of `players` (the first one deals), as the room service makes it:
  // the room id, and the game node's instance in `gamesUrl`.
  std::string startGame(const std::vector<TestClient*>& players, std::string* gamesUrl);

  void startServer();

  ScratchFolder scratch_;
  std::shared_ptr<qv::server::ManualClock> serverClock_;
  std::unique_ptr<qv::server::EmbeddedServer> server_;
  std::vector<std::unique_ptr<TestClient>> clients_;
};

}  // namespace qv::testing
