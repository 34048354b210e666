/*
 * Gives each test its own embedded server and the HTTP calls to drive it. SetUp fills dataDir_,
 * clock_ and settings_, and startServer passes them on, so a stop and start within a test comes
 * back to the same data, time and settings. The request helpers need a running server, since they
 * read its address from server_. startGame builds on call and poll to take a room through the
 * steps up to a started game.
 */
#include "server/testing/server_fixture.h"

#include "server/core/random.h"
#include "server/testing/pg_cluster.h"

#include <cstdlib>
#include <cstring>

namespace qv::server::testing {

bool testsOnPostgres() {
  // Only the exact text "1" switches; unset, empty or "true" keeps SQLite.
  const char* flag = std::getenv("QUORVEL_TEST_POSTGRES");
  return flag && std::strcmp(flag, "1") == 0;
}

void ServerFixture::SetUp() {
  // The random number keeps tests that run at the same time out of each other's folders.
  dataDir_ = std::filesystem::temp_directory_path() /
             ("qv-server-test-" + std::to_string(randomNumber().value() % 1000000000));
  clock_ = std::make_shared<ManualClock>(kStartMs);
  settings_.scoreSecret = kScoreSecret;
  // Limits high enough that tests sending many requests from one address are not held back; a test
  // of the limits sets its own.
  settings_.requestsPerSecond = 100000;
  settings_.requestBurst = 100000;
  settings_.signUpsPerAddressPerHour = 100000;
  // Chosen here and not in startServer, so a restarted server finds the same database again.
  if (testsOnPostgres()) settings_.database = PgCluster::shared().freshDatabase();
  startServer();
}

void ServerFixture::TearDown() {
  stopServer();
  // With an error code remove_all reports a failure there instead of throwing out of TearDown.
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

// Settings are read at each start, so a change to settings_ takes effect at the next one. A
// restart calls stopServer first: the new server starts before server_ lets go of the old one, and
// both would use one folder.
void ServerFixture::startServer() {
  EmbeddedServer::Options options;
  options.dataDir = dataDir_;
  options.settings = settings_;
  options.clock = clock_;
  auto started = EmbeddedServer::start(options);
  ASSERT_TRUE(started) << started.error();
  server_ = std::move(*started);
}

void ServerFixture::stopServer() { server_.reset(); }

TestUser ServerFixture::signUp() {
  const auto reply = httpRequest("POST", url("/auth/v1/accounts:signUp?key=test"),
                                 R"({"returnSecureToken":true})",
                                 {"Content-Type: application/json"});
  // EXPECT, because ASSERT can only be used in functions that return nothing.
  EXPECT_EQ(reply.status, 200) << reply.body;
  const Json j = reply.json();
  return {j.value("localId", ""), j.value("idToken", ""), j.value("refreshToken", "")};
}

std::string ServerFixture::dbUrl(const std::string& instance, const std::string& path,
                                 const std::string& token, const std::string& query) const {
  // Nothing is escaped here, so a path, token or query with special characters must come already
  // encoded.
  std::string u = server_->baseUrl() + "/db/" + instance + "/" + path + ".json?auth=" + token;
  if (!query.empty()) u += "&" + query;
  return u;
}

HttpResult ServerFixture::db(const std::string& method, const std::string& instance,
                             const std::string& path, const std::string& token,
                             const std::string& body, const std::string& query) {
  return httpRequest(method, dbUrl(instance, path, token, query), body);
}

HttpResult ServerFixture::call(const std::string& function, const TestUser& user, Json body) {
  // Set last, so it replaces a "token" already in the body.
  body["token"] = user.idToken;
  return httpRequest("POST", url("/functions/" + function), body.dump(),
                     {"Content-Type: application/json"});
}

Json ServerFixture::poll(const std::string& roomId, const TestUser& user) {
  const auto reply = call("onlineRoom_viewer", user, {{"roomID", roomId}});
  EXPECT_EQ(reply.status, 200) << reply.body;
  // Without an "onlineRoom" in the reply the result is a null Json.
  return reply.json().value("onlineRoom", Json());
}

// `players` must not be empty. The order of the calls matters: create, a poll by every player, the
// admin's start request, the confirmations, then the start.
std::string ServerFixture::startGame(const std::vector<TestUser>& players, std::string* gameUrl) {
  const TestUser& admin = players.front();
  const auto created = call("onlineRoom_create", admin,
                            {{"name", "game"}, {"private_", 0},
                             {"matchInitData", {{"rules", 0}, {"maxPlayers", 4}}}});
  const std::string room = created.json().value("roomID", "");
  Json order = Json::array();
  for (const auto& p : players) {
    poll(room, p);
    order.push_back(p.uid);
  }
  EXPECT_EQ(call("onlineRoom_startRequest", admin, {{"roomID", room}, {"playerList", order}}).status,
            200);
  // Begins at 1 because the admin, who made the request, sends no confirmation.
  for (std::size_t i = 1; i < players.size(); ++i) {
    EXPECT_EQ(call("onlineRoom_confirmation", players[i], {{"roomID", room}, {"confirmation", 1}})
                  .status,
              200);
  }
  // {".sv": "timestamp"} is the Realtime Database form that asks the server to fill in its own
  // time.
  const Json initData = {{"order", order},
                         {"playerTurn", admin.uid},
                         {"timestamp", {{".sv", "timestamp"}}},
                         {"data", {{"lastMove", {{"player_uid", admin.uid}}}}}};
  const auto started = call("onlineRoom_start", admin, {{"roomID", room}, {"initData", initData}});
  EXPECT_EQ(started.status, 200) << started.body;
  // Read by a new poll, after the start has gone through.
  if (gameUrl) *gameUrl = poll(room, admin).value("game_url", "");
  return room;
}

}  // namespace qv::server::testing
