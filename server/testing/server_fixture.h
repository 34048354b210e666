#pragma once

#include "server/core/clock.h"
#include "server/embedded_server.h"
#include "server/testing/test_client.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace qv::server::testing {

struct TestUser {
  std::string uid;
  std::string idToken;
  std::string refreshToken;
};

// True when the server's tests run against PostgreSQL (QUORVEL_TEST_POSTGRES=1): every fixture
// then keeps its data in a fresh database of the tests' private cluster instead of SQLite.
bool testsOnPostgres();

// A fresh embedded server per test, in a data folder of its own, on a clock that only moves
// when the test moves it.
class ServerFixture : public ::testing::Test {
 protected:
  static constexpr std::int64_t kStartMs = 1'767'225'600'000;  // 2026-01-01T00:00:00Z
  static constexpr const char* kScoreSecret = "Test+Secret/0123";

  void SetUp() override;
  void TearDown() override;

  // Starts (again) on the same data folder.
  void startServer();
  void stopServer();

  std::string url(const std::string& path) const { return server_->baseUrl() + path; }
  TestUser signUp();

  // A database call: /db/<instance>/<path>.json?auth=<token>&<query>.
  HttpResult db(const std::string& method, const std::string& instance, const std::string& path,
                const std::string& token, const std::string& body = "",
                const std::string& query = "");
  std::string dbUrl(const std::string& instance, const std::string& path, const std::string& token,
                    const std::string& query = "") const;
  // A room service function with `body` plus "token".
  HttpResult call(const std::string& function, const TestUser& user, Json body = Json::object());

  // A started game of `players` (the first is the room's admin), with "order" in that order and
  // the first player's turn. Returns the room id; `gameUrl` receives the room's "game_url".
  std::string startGame(const std::vector<TestUser>& players, std::string* gameUrl = nullptr);
  // The room record as a viewer poll by `user` returns it.
  Json poll(const std::string& roomId, const TestUser& user);

  void advance(std::int64_t ms) { clock_->advance(ms); }
  void housekeep() { server_->housekeepNow(); }

  std::filesystem::path dataDir_;
  std::shared_ptr<ManualClock> clock_;
  std::unique_ptr<EmbeddedServer> server_;
  Settings settings_;
};

}  // namespace qv::server::testing
