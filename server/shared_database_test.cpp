// Several servers on one PostgreSQL database, each in a data folder of its own, as they run
// behind one address: whatever a client does through one of them, the others show.
#include "server/data_folder.h"
#include "server/embedded_server.h"
#include "engine/net/score_hash.h"
#include "server/ops/stopped_server.h"
#include "server/testing/score_uuid.h"
#include "server/testing/pg_cluster.h"
#include "server/testing/test_client.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <array>
#include <filesystem>
#include <functional>
#include <thread>

namespace qv::server::testing {
namespace {

// Where the clock shared by the test and its instances starts; a test moves it on with advance.
constexpr std::int64_t kStartMs = 1'767'225'600'000;
// Goes both into each instance's settings and into the hash that score() computes, so the two
// sides sign with the same secret.
constexpr const char* kScoreSecret = "Test+Secret/0123";
constexpr std::int64_t kAppId = 63476765;

// What a sign-up answered. A field missing from the reply is left empty.
struct User {
  std::string uid;
  std::string idToken;
  std::string refreshToken;
};

// Runs several servers inside the test process, on one fresh database and one clock but each with
// a folder of its own. Tests pick an instance by its index and may start further ones with
// startInstance or tryInstance.
class SharedDatabase : public ::testing::Test {
 protected:
  // The tests name instances 0, 1 and 2 directly, so this cannot go below 3.
  static constexpr int kInstances = 3;

  // The database and the clock come first, since tryInstance copies both into the options of each
  // instance.
  void SetUp() override {
    database_ = PgCluster::shared().freshDatabase();
    clock_ = std::make_shared<ManualClock>(kStartMs);
    for (int i = 0; i < kInstances; ++i) servers_[i] = startInstance("i" + std::to_string(i));
  }
  // The servers go before their folders, so no running instance loses files it still uses. Errors
  // in removing a folder are dropped and do not fail the test.
  void TearDown() override {
    for (auto& s : servers_) s.reset();
    std::error_code ec;
    for (const auto& dir : folders_) std::filesystem::remove_all(dir, ec);
  }

  // Hands back the failure instead of reporting it, so a test can expect a start to be refused.
  // The process id and the test's name in the folder name keep parallel runs apart: "i0" in
  // process 42 gives qv-shared-i0-42- and then the test's name.
  Result<std::unique_ptr<EmbeddedServer>> tryInstance(const std::string& name) {
    EmbeddedServer::Options options;
    options.dataDir = std::filesystem::temp_directory_path() /
                      ("qv-shared-" + name + "-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Noted before the start, so the folder of an instance that is refused is removed as well.
    folders_.push_back(options.dataDir);
    Settings settings;
    settings.database = database_;
    settings.scoreSecret = kScoreSecret;
    // The limits are set far above what the tests send, so bursts such as the racing writers are
    // not turned away.
    settings.requestsPerSecond = 100000;
    settings.requestBurst = 100000;
    settings.signUpsPerAddressPerHour = 100000;
    options.settings = settings;
    // The same clock object for every instance: one advance moves time for all of them.
    options.clock = clock_;
    return EmbeddedServer::start(options);
  }
  // A failed start is reported and gives null; a test that goes on to use the result has to check
  // it first.
  std::unique_ptr<EmbeddedServer> startInstance(const std::string& name) {
    auto started = tryInstance(name);
    EXPECT_TRUE(started) << started.error();
    return started ? std::move(*started) : nullptr;
  }

  std::string url(int instance, const std::string& path) const {
    return servers_[instance]->baseUrl() + path;
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value: after a failed
  // sign-up the test goes on with what the reply held.
  User signUp(int instance) {
    const auto reply = httpRequest("POST", url(instance, "/auth/v1/accounts:signUp?key=test"),
                                   R"({"returnSecureToken":true})",
                                   {"Content-Type: application/json"});
    EXPECT_EQ(reply.status, 200) << reply.body;
    const Json j = reply.json();
    return {j.value("localId", ""), j.value("idToken", ""), j.value("refreshToken", "")};
  }
  // `where` has neither a leading slash nor the ending: "main/Users/u1" becomes
  // /db/main/Users/u1.json, with the user's id token in the query.
  HttpResult db(int instance, const std::string& method, const std::string& where,
                const User& user, const std::string& body = "") {
    return httpRequest(method, url(instance, "/db/" + where + ".json?auth=" + user.idToken), body);
  }
  // The body is taken by value, so adding the token leaves the caller's Json as it was.
  HttpResult call(int instance, const std::string& function, const User& user, Json body) {
    body["token"] = user.idToken;
    return httpRequest("POST", url(instance, "/functions/" + function), body.dump(),
                       {"Content-Type: application/json"});
  }
  // Waits (a few seconds at most) until `holds`: the other instances read the change log as it
  // grows, which takes a moment.
  static bool eventually(const std::function<bool()>& holds) {
    // 400 sleeps of 10 ms make 4 seconds, plus the time the checks themselves take.
    for (int i = 0; i < 400; ++i) {
      if (holds()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One more look after the last sleep, so a change that arrived during it still counts.
    return holds();
  }
  // A signed call of the score service through `instance`.
  Json score(int instance, const User& as, const std::string& function, Json body) {
    // The clock stands still between advances, so the serial is what tells apart two calls made at
    // the same time.
    const std::string uuid = scoreUuidAt(clock_->nowMs(), ++serial_);
    body["uuid"] = uuid;
    body["hash"] = qv::scoreHash(uuid, kScoreSecret);
    const auto r = httpRequest("POST", url(instance, "/scoreapi2/service/scoreapi/" + function),
                               body.dump(),
                               {"Content-Type: application/json", "Accept: application/json",
                                "Authorization: Bearer " + as.idToken});
    EXPECT_EQ(r.status, 200) << r.body;
    return r.json();
  }
  // For statements that return no rows: a SELECT would end as PGRES_TUPLES_OK and fail the check.
  // The ASSERT leaves only this helper, and the test that called it goes on.
  void sql(const std::string& statement) {
    PGconn* conn = PQconnectdb(database_.c_str());
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    PGresult* r = PQexec(conn, statement.c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(conn);
  }

  // Changed by each score() call without a lock, so score() must stay on one thread; db() and
  // call() leave the fixture's fields alone.
  int serial_ = 0;
  // The connection string, given to the servers and to libpq alike.
  std::string database_;
  std::shared_ptr<ManualClock> clock_;
  std::array<std::unique_ptr<EmbeddedServer>, kInstances> servers_;
  // In the order of the starts, so folders_[0] belongs to servers_[0]; the last test relies on
  // that.
  std::vector<std::filesystem::path> folders_;
};

// Writes go in through instances 0 and 2 while the listener stays on 1, so both events have to
// cross between servers.
TEST_F(SharedDatabase, AWriteThroughOneInstanceReachesAListenerOnAnother) {
  const User user = signUp(0);
  EventStream stream(url(1, "/db/main/Users/" + user.uid + ".json?auth=" + user.idToken));
  // The first event carries the present value, null here. It has to be taken before the write, or
  // the next call to next() would return it in place of the write's event.
  const auto first = stream.next();
  ASSERT_TRUE(first) << "the account made on one instance signs in on another at once";
  EXPECT_EQ(stream.status(), 200);
  EXPECT_EQ(first->data["data"], nullptr);

  ASSERT_EQ(db(0, "PUT", "main/Users/" + user.uid + "/nickName", user, R"("Bob")").status, 200);
  const auto event = stream.next();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->name, "put");
  EXPECT_EQ(event->data["path"], "/nickName");
  EXPECT_EQ(event->data["data"], "Bob");

  // The event holds just the two fields sent, while the read below shows them merged with the
  // nickName written earlier.
  ASSERT_EQ(db(2, "PATCH", "main/Users/" + user.uid, user, R"({"city":"Lima","age":30})").status,
            200);
  const auto patch = stream.next();
  ASSERT_TRUE(patch);
  EXPECT_EQ(patch->name, "patch");
  EXPECT_EQ(patch->data["data"], (Json{{"city", "Lima"}, {"age", 30}}));
  // Needs no waiting: the listener on this same instance has already been told of the patch.
  EXPECT_EQ(db(1, "GET", "main/Users/" + user.uid, user).json(),
            (Json{{"nickName", "Bob"}, {"city", "Lima"}, {"age", 30}}));

  // The refresh token came from instance 0 and is redeemed on instance 2.
  const auto refreshed =
      httpRequest("POST", url(2, "/auth/v1/token?key=test"),
                  "grant_type=refresh_token&refresh_token=" + user.refreshToken,
                  {"Content-Type: application/x-www-form-urlencoded"});
  EXPECT_EQ(refreshed.status, 200) << refreshed.body;
}

// Two instances writing one location at once each apply the other's writes as they read them
// back: they must end on the same value, the one a server starting afterwards loads.
TEST_F(SharedDatabase, WritesRacingOnOneLocationEndTheSameEverywhere) {
  // The test does not fix which writer wins, only that all instances agree.
  const User user = signUp(0);
  const std::string where = "main/Users/" + user.uid + "/score";
  auto writer = [&](int instance, const std::string& prefix) {
    for (int i = 0; i < 40; ++i) {
      // Every third value is an object, so the location keeps changing between a string and a node
      // with a child: a0 and a1 are strings, a2 is {"nested":"a2"}, a3 a string again.
      const std::string body = i % 3 == 2 ? R"({"nested":")" + prefix + std::to_string(i) + "\"}"
                                          : "\"" + prefix + std::to_string(i) + "\"";
      EXPECT_EQ(db(instance, "PUT", where, user, body).status, 200);
    }
  };
  std::thread a(writer, 0, "a");
  std::thread b(writer, 1, "b");
  a.join();
  b.join();
  const Json reference = db(0, "GET", where, user).json();
  EXPECT_TRUE(eventually([&] {
    return db(1, "GET", where, user).json() == reference &&
           db(2, "GET", where, user).json() == reference;
  })) << reference;
  // Starts with an empty folder, so the value it shows can only have come from the database.
  auto late = startInstance("late");
  ASSERT_TRUE(late);
  EXPECT_EQ(httpRequest("GET", late->baseUrl() + "/db/" + where + ".json?auth=" + user.idToken)
                .json(),
            reference);
}

TEST_F(SharedDatabase, ARoomMadeOnOneInstanceIsJoinedStartedAndJumpedThroughTheOthers) {
  // One player signed up on each instance; player i then joins through instance i.
  const std::array<User, 3> players = {signUp(0), signUp(1), signUp(2)};
  const auto created =
      call(0, "onlineRoom_create", players[0],
           {{"name", "shared"}, {"private_", 0}, {"matchInitData", {{"rules", 0}, {"maxPlayers", 3}}}});
  ASSERT_EQ(created.status, 200) << created.body;
  const std::string room = created.json().value("roomID", "");
  Json order = Json::array();
  // A room call first reads what the other instances acknowledged: a room made a moment ago
  // elsewhere is there, and each join and confirmation counts wherever it went in.
  for (int i = 0; i < 3; ++i) {
    const auto joined = call(i, "onlineRoom_viewer", players[i], {{"roomID", room}});
    ASSERT_TRUE(joined.json().contains("onlineRoom")) << "instance " << i << ": " << joined.body;
    order.push_back(players[i].uid);
  }
  // A second round, now that all have joined. Each player calls onlineRoom_viewer again, and the
  // count must still be 3, not 6.
  for (int i = 0; i < 3; ++i) {
    const Json r = call(i, "onlineRoom_viewer", players[i], {{"roomID", room}})
                       .json()
                       .value("onlineRoom", Json());
    EXPECT_EQ(r.value("viewers", Json::object()).size(), 3u) << "instance " << i << ": " << r;
  }
  // Player 0 asks for the start, so only players 1 and 2 are left to confirm.
  ASSERT_EQ(call(0, "onlineRoom_startRequest", players[0], {{"roomID", room}, {"playerList", order}})
                .status,
            200);
  // Both confirmations at once, through two instances.
  std::array<HttpResult, 2> confirmed;
  // Each thread fills its own element of `confirmed`, and both are read only after the join.
  std::thread second([&] {
    confirmed[1] =
        call(2, "onlineRoom_confirmation", players[2], {{"roomID", room}, {"confirmation", 1}});
  });
  confirmed[0] =
      call(1, "onlineRoom_confirmation", players[1], {{"roomID", room}, {"confirmation", 1}});
  second.join();
  for (const auto& c : confirmed) EXPECT_EQ(c.status, 200) << c.body;
  // Gives player 0 the turn, the one who stays silent below.
  const Json initData = {{"order", order},
                         {"playerTurn", players[0].uid},
                         {"timestamp", {{".sv", "timestamp"}}},
                         {"data", {{"lastMove", {{"player_uid", players[0].uid}}}}}};
  const auto started =
      call(0, "onlineRoom_start", players[0], {{"roomID", room}, {"initData", initData}});
  EXPECT_EQ(started.status, 200) << started.body;
  const std::string node = "games/" + room;
  ASSERT_TRUE(eventually([&] { return db(2, "GET", node, players[2]).status == 200; }))
      << "the game node and its seats reach every instance";

  // The turn holder falls silent; the others' presence goes in through two instances, and a
  // third decides the jump from what all of them wrote.
  clock_->advance(11'000);
  // Written after the clock moved on 11 seconds; player 0 writes nothing.
  for (int i = 1; i < 3; ++i) {
    ASSERT_EQ(db(i, "PUT", node + "/players/" + players[i].uid, players[i], R"({".sv":"timestamp"})")
                  .status,
              200);
  }
  const Json jump = {{"roomID", room},
                     {"game_url", servers_[0]->baseUrl() + "/db/games"},
                     {"newPlayerTurn", players[1].uid}};
  // Asked of instance 0, although the presence writes went in through 1 and 2: it has to take
  // theirs into account to grant the jump.
  const auto jumped = call(0, "onlineRoom_game_jumpTurn", players[2], jump);
  EXPECT_EQ(jumped.status, 200) << jumped.body;
  EXPECT_TRUE(eventually([&] {
    return db(1, "GET", node + "/data/playerTurn", players[1]).json() == players[1].uid;
  }));
}

TEST_F(SharedDatabase, APictureUploadedThroughOneInstanceDownloadsFromAnother) {
  const User user = signUp(0);
  // The eight bytes of the PNG signature and 3000 bytes of filler, 3008 in all. Line ends and
  // control bytes among them would show up any change made on the way.
  const std::string bytes = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(3000, '\x07');
  const std::string name = user.uid + ".png";
  const auto up = httpRequest(
      "POST", url(0, "/storage/v0/b/quorvel/o?name=" + name + "&uploadType=media"), bytes,
      {"Content-Type: image/png", "Authorization: Firebase " + user.idToken});
  ASSERT_EQ(up.status, 200) << up.body;
  // The downloads below send no Authorization header; this token in the query is all they carry.
  const std::string token = up.json()["downloadTokens"];
  // Declared outside the lambda so that the last reply is still there for comparing the bytes.
  HttpResult file;
  EXPECT_TRUE(eventually([&] {
    file = httpRequest("GET", url(2, "/storage/v0/b/quorvel/o/" + name + "?alt=media&token=" +
                                         token));
    return file.status == 200;
  }));
  EXPECT_EQ(file.body, bytes);
  auto late = startInstance("late");
  ASSERT_TRUE(late);
  // Asked once, without eventually: the picture has to be there as soon as the start has returned.
  EXPECT_EQ(httpRequest("GET", late->baseUrl() + "/storage/v0/b/quorvel/o/" + name +
                                   "?alt=media&token=" + token)
                .body,
            bytes)
      << "an instance started later fills its folder from the database";
}

TEST_F(SharedDatabase, AServerRefusesASchemaNewerThanItKnows) {
  // The fixture's instances are already running by now, so the changed version meets only the
  // server started next.
  sql("UPDATE quorvel_schema SET version = 99");
  const auto refused = tryInstance("newer");
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("version 99, newer than version"), std::string::npos)
      << refused.error();
}

// Accounts made and points added through different instances, ranked alike by every instance;
// account ids handed out by two instances at once never meet.
TEST_F(SharedDatabase, PointsAddedThroughTwoInstancesRankAlikeOnAll) {
  const std::array<User, 2> players = {signUp(0), signUp(1)};
  std::array<std::int64_t, 2> ids{};
  for (int i = 0; i < 2; ++i) {
    // Each player logs in to the score service through a different instance, so the two ids are
    // given out by two servers.
    const Json login = score(i, players[i], "userLogin",
                             {{"appId", kAppId}, {"deviceId", players[i].uid},
                              {"googleId", players[i].uid}, {"userCity", "PE"},
                              {"userName", "p" + std::to_string(i)}, {"userPhotoUrl", ""}});
    ids[i] = login.value("userId", std::int64_t{-1});
  }
  ASSERT_NE(ids[0], ids[1]);
  for (int i = 0; i < 2; ++i) {
    // Player 0 gets 10 points and player 1 gets 20, so the ranking must turn the order of the
    // logins round.
    const Json added = score(i, players[i], "addScore",
                             {{"appId", kAppId}, {"userId", ids[i]},
                              {"categoryId", 1}, {"subCategoryId", 1},
                              {"points", 10 * (i + 1)}});
    EXPECT_EQ(added["status"]["code"], 1) << added;
  }
  for (int i = 0; i < kInstances; ++i) {
    Json rows;
    EXPECT_TRUE(eventually([&] {
      // Each try is a new signed call with a uuid of its own. A reply without ratingDatas yields
      // null, which the array check turns into another try.
      rows = score(i, players[0], "getTopScore",
                   {{"appId", kAppId}, {"userId", ids[0]}, {"type", "TOTAL"},
                    {"categoryId", 1}, {"subCategoryId", 1}})["ratingDatas"];
      return rows.is_array() && rows.size() == 2;
    })) << "instance " << i << ": " << rows;
    // Ends the test unless both rows came, since the checks below index them.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["userId"], ids[1]);
    EXPECT_EQ(rows[0]["userRating"], 20);
    EXPECT_EQ(rows[1]["userId"], ids[0]);
    EXPECT_EQ(rows[1]["userRating"], 10);
  }
}

// A stopped instance's folder holds no database: the operator's commands there must not answer
// from an empty one.
TEST_F(SharedDatabase, OperatorCommandsOnAStoppedInstancesFolderAreRefused) {
  const std::filesystem::path folder = folders_[0];
  // Stops the server but leaves its folder on disk until TearDown, which is the state an operator
  // would find.
  servers_[0].reset();
  const Result<Json> answer =
      runOnStoppedServer(folder, OperatorRequest{"get", {{"path", "versions"}}});
  ASSERT_FALSE(answer);
  EXPECT_NE(answer.error().find("shared PostgreSQL database"), std::string::npos) << answer.error();
  // The refusal must not leave a database file behind either: Sqlite::open creates a missing one,
  // and a later command would then find it empty.
  EXPECT_FALSE(std::filesystem::exists(folder / kDatabaseFile));
}

}  // namespace
}  // namespace qv::server::testing
