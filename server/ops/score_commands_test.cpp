// The operator's "scores" command: its arguments, and the rankings it prints beside a running
// quorvel-server and a stopped one after players have scored through the score service.
#include "server/ops/score_commands.h"

#include "engine/net/score_hash.h"
#include "server/core/random.h"
#include "server/data_folder.h"
#include "server/sqlite/sqlite.h"
#include "server/testing/child_server.h"
#include "server/testing/score_uuid.h"
#include "server/testing/test_client.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace qv::server::testing {
namespace {

constexpr std::int64_t kAppId = 63476765;
// Used twice, in the started server's settings and in the hash of each call, and the two must
// agree.
constexpr const char* kSecret = "Test+Secret/0123";
// 365 days of 86,400,000 ms make 31,536,000,000 ms, which needs the 64-bit type.
constexpr std::int64_t kYearMs = 365LL * 86'400'000;

// Calls scoresQueryOf directly, without a server or a command line, because arguments can also
// arrive over the operator socket.
TEST(ScoresQuery, ArgumentsAreCheckedWhereverTheyComeFrom) {
  struct Case {
    const char* name;
    Json args;
    bool valid;
  };
  // The limits are tried on both sides of each end: 0 fails, 5,000 passes and 5,001 fails. Numbers
  // written as plain int are held as signed JSON integers, so they also exercise the signed branch
  // of the limit check.
  const std::vector<Case> cases = {
      {"nothing: the week worldwide", Json::object(), true},
      {"a month in France", {{"period", "MONTH"}, {"country", "FR"}}, true},
      {"a three-letter code", {{"country", "USA"}}, true},
      {"the widest limit", {{"limit", ScoresQuery::kMaxLimit}}, true},
      {"an unknown period", {{"period", "YEAR"}}, false},
      {"a period in lower case", {{"period", "week"}}, false},
      {"a period that is no text", {{"period", 1}}, false},
      {"a country in lower case", {{"country", "fr"}}, false},
      {"a one-letter country", {{"country", "F"}}, false},
      {"a four-letter country", {{"country", "FRAN"}}, false},
      {"a country with a digit", {{"country", "F1"}}, false},
      {"a country that would climb out of a file name", {{"country", "../"}}, false},
      {"a limit of zero", {{"limit", 0}}, false},
      {"a negative limit", {{"limit", -3}}, false},
      {"a limit past the widest", {{"limit", ScoresQuery::kMaxLimit + 1}}, false},
      {"a limit with a fraction", {{"limit", 2.5}}, false},
      {"a limit as text", {{"limit", "5"}}, false},
      {"arguments that are no object", Json::array(), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<bool>(scoresQueryOf(c.args)), c.valid) << c.name;
  }
  // None of the three values is its default, so an argument that was accepted but not stored would
  // show here.
  const Result<ScoresQuery> month = scoresQueryOf({{"period", "MONTH"}, {"country", "FR"},
                                                   {"limit", 7}});
  ASSERT_TRUE(month);
  EXPECT_EQ(month->period, ScorePeriod::Month);
  EXPECT_EQ(month->country, "FR");
  EXPECT_EQ(month->limit, 7u);
  const Result<ScoresQuery> plain = scoresQueryOf(Json::object());
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->period, ScorePeriod::Week);
  EXPECT_EQ(plain->country, "");
  EXPECT_EQ(plain->limit, ScoresQuery::kDefaultLimit);
}

// Wall-clock time in milliseconds since the Unix epoch, used both for the identifiers of calls and
// for dating the old points in the database.
std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// One signed-in player of the score service, as its client talks to it.
struct Player {
  // The first two come from signing up and userId from the login to the score service, so a player
  // has two separate identities here.
  std::string uid;
  std::string idToken;
  std::int64_t userId = 0;
};

// Runs the real binary on a folder of the test's own, with helpers that play a client of the score
// service and helpers that run the scores command. Points go in over HTTP and come out through the
// command, so the tests cover the path between them.
class ScoresCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir_ = std::filesystem::temp_directory_path() /
               ("qv-scores-" + std::to_string(randomNumber().value() % 1000000000));
    std::filesystem::create_directories(dataDir_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  std::unique_ptr<ChildServer> startServer() {
    // The extra setting gives the server the secret that call() hashes with.
    return startServerProcess(QUORVEL_SERVER_BINARY, dataDir_, base_,
                              std::string(R"("score_secret": ")") + kSecret + "\"");
  }
  ProgramRun scores(std::vector<std::string> args) {
    // The command name has to come first, and the folder goes after the test's own options.
    args.insert(args.begin(), "scores");
    args.push_back("--data-dir");
    args.push_back(dataDir_.string());
    return runProgram(QUORVEL_SERVER_BINARY, std::move(args));
  }
  // The rows `scores` prints, as [userName, userCity, userRating, userPlace] each.
  Json ranking(std::vector<std::string> args) {
    const ProgramRun run = scores(args);
    EXPECT_EQ(run.status, 0) << run.err;
    // With exceptions off, text that is not JSON gives a discarded value, so the check below
    // reports the output instead of the parse throwing.
    const Json rows = Json::parse(run.out, nullptr, false);
    EXPECT_TRUE(rows.is_array()) << run.out;
    Json seen = Json::array();
    // The check above does not end the function, so this returns an empty list, which then fails a
    // comparison with expected rows.
    if (!rows.is_array()) return seen;
    for (const Json& row : rows) {
      // A field missing from a row shows as "" or -1, so the comparison fails and prints the row.
      seen.push_back({row.value("userName", ""), row.value("userCity", ""),
                      row.value("userRating", -1), row.value("userPlace", -1)});
    }
    return seen;
  }

  HttpResult call(const Player& as, const std::string& name, Json body) {
    // The serial goes up with each call, so two calls within the same millisecond still ask for
    // different identifiers. The hash is then made from this very identifier, and both travel in
    // the body.
    const std::string uuid = scoreUuidAt(nowMs(), ++serial_);
    body["uuid"] = uuid;
    body["hash"] = qv::scoreHash(uuid, kSecret);
    return httpRequest("POST", base_ + "/scoreapi2/service/scoreapi/" + name, body.dump(),
                       {"Content-Type: application/json", "Authorization: Bearer " + as.idToken});
  }
  // A player signed up and logged in to the score service from `country`.
  Player join(const std::string& name, const std::string& country) {
    const Json account = httpRequest("POST", base_ + "/auth/v1/accounts:signUp?key=k",
                                     R"({"returnSecureToken":true})")
                             .json();
    // The login below is sent with this player's idToken, so the sign-up result has to be stored
    // first. userId stays 0 until the login has answered.
    Player p{account.value("localId", ""), account.value("idToken", ""), 0};
    // The account's uid serves as device and Google identifier alike, which is why a row's
    // googleId can later be compared with it.
    const HttpResult login = call(p, "userLogin", {{"appId", kAppId}, {"deviceId", p.uid},
                                                  {"googleId", p.uid}, {"userCity", country},
                                                  {"userName", name}, {"userPhotoUrl", ""}});
    EXPECT_EQ(login.status, 200) << login.body;
    p.userId = login.json().value("userId", std::int64_t{0});
    return p;
  }
  void score(const Player& p, std::int64_t points) {
    const HttpResult r = call(p, "addScore",
                              {{"appId", kAppId}, {"userId", p.userId}, {"points", points}});
    EXPECT_EQ(r.status, 200) << r.body;
    // The service gives its own outcome in the body, so HTTP 200 alone does not show that the
    // points were counted.
    EXPECT_EQ(r.json()["status"]["code"], 1) << r.body;
  }

  std::filesystem::path dataDir_;
  std::string base_;
  int serial_ = 0;
};

TEST_F(ScoresCommand, PrintsEachRankingOnARunningServerAndAfterItStopped) {
  auto server = startServer();
  const Player amelie = join("Amélie", "FR");
  const Player dmitri = join("Дмитрий", "RU");
  const Player jules = join("Jules", "FR");
  // Amélie scores twice, around the others: 30 alone would place her behind Dmitri's 50, but 30 +
  // 25 = 55 puts her first. The order therefore depends on sums, not on single scores or on who
  // came first.
  score(amelie, 30);
  score(dmitri, 50);
  score(jules, 20);
  score(amelie, 25);

  const Json week = Json::parse(R"([["Amélie","FR",55,1],["Дмитрий","RU",50,2],
                                    ["Jules","FR",20,3]])");
  // Places are counted within the country: Jules is third worldwide and second in France.
  const Json weekInFrance = Json::parse(R"([["Amélie","FR",55,1],["Jules","FR",20,2]])");
  EXPECT_EQ(ranking({}), week) << "the week, worldwide, by default";
  EXPECT_EQ(ranking({"--period", "WEEK", "--country", "FR"}), weekInFrance);
  EXPECT_EQ(ranking({"--period", "TOTAL"}), week) << "every point so far is of this week";
  // The limit cuts the list after the second row and leaves the places as they were.
  EXPECT_EQ(ranking({"--limit", "2"}), Json::parse(R"([["Amélie","FR",55,1],
                                                       ["Дмитрий","RU",50,2]])"));
  // ranking() keeps only four fields of a row, so the identifiers are read from the raw output.
  const ProgramRun whole = scores({});
  const Json first = Json::parse(whole.out, nullptr, false)[0];
  EXPECT_EQ(first["userId"], amelie.userId);
  EXPECT_EQ(first["googleId"], amelie.uid) << "rows are shaped as the score service shows them";

  // The server has to be down before the test writes to its database, and the commands that follow
  // are to run without it.
  server->signal(SIGTERM);
  ASSERT_EQ(server->wait(), 0);
  {
    // Dmitri's points of a year ago, as a server of then would have kept them.
    auto db = Sqlite::open(dataDir_ / kDatabaseFile);
    ASSERT_TRUE(db) << db.error();
    // addScore takes no time, so points from the past have to be put into the table directly.
    const Status kept =
        (*db)->prepare("INSERT INTO score_points (user_id, points, time_ms) VALUES (?1, ?2, ?3)")
            .bind(1, dmitri.userId)
            .bind(2, std::int64_t{100})
            .bind(3, nowMs() - kYearMs)
            .run();
    ASSERT_TRUE(kept) << kept.error();
  }
  // With no socket there is no server to ask, so the rankings below come from the command's own
  // process reading the folder.
  EXPECT_FALSE(std::filesystem::exists(dataDir_ / kOperatorSocketFile));
  EXPECT_EQ(ranking({}), week) << "a stopped server's week holds no older points";
  EXPECT_EQ(ranking({"--country", "FR"}), weekInFrance);
  // The 100 points from a year ago fall outside the month, so only the 50 scored in this test
  // count.
  EXPECT_EQ(ranking({"--period", "MONTH", "--country", "RU"}),
            Json::parse(R"([["Дмитрий","RU",50,1]])"));
  // The total takes in the old points: 50 + 100 = 150, which moves Dmitri ahead of Amélie's 55.
  EXPECT_EQ(ranking({"--period", "TOTAL"}), Json::parse(R"([["Дмитрий","RU",150,1],
                                                            ["Amélie","FR",55,2],
                                                            ["Jules","FR",20,3]])"));
  EXPECT_EQ(ranking({"--period", "TOTAL", "--country", "RU"}),
            Json::parse(R"([["Дмитрий","RU",150,1]])"));
  // ranking() also checks for exit code 0, so an empty ranking is a success that prints [], not an
  // error.
  EXPECT_EQ(ranking({"--period", "TOTAL", "--country", "DE"}), Json::array())
      << "a country with nobody in it has an empty ranking";

  // A new process on the same folder knows the scores only from what was stored, so 150 shows that
  // it loaded both the old points and those of the first server.
  auto again = startServer();
  EXPECT_EQ(ranking({"--period", "TOTAL", "--limit", "1"}),
            Json::parse(R"([["Дмитрий","RU",150,1]])"))
      << "the restarted server counts the history too";
  again->signal(SIGTERM);
  EXPECT_EQ(again->wait(), 0);
}

TEST_F(ScoresCommand, MistakesGiveOneLineAndAnExitCode) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* says;
  };
  // No status is listed because each of these is a mistake on the command line and gives 2. The
  // number of 23 digits is too large for 64 bits, and must be refused like any other limit out of
  // range rather than wrap into it.
  const std::vector<Case> cases = {
      {"unknown period", {"--period", "YEAR"}, "WEEK, MONTH or TOTAL"},
      {"country in lower case", {"--country", "fr"}, "two or three letters A-Z"},
      {"country too long", {"--country", "FRAN"}, "two or three letters A-Z"},
      {"limit of zero", {"--limit", "0"}, "from 1 to 5000"},
      {"limit that is no number", {"--limit", "ten"}, "from 1 to 5000"},
      {"limit past any number", {"--limit", "99999999999999999999999"}, "from 1 to 5000"},
      {"a PATH", {"Users"}, "takes no PATH"},
      {"an option of get", {"--instance", "main"}, "unknown option"},
  };
  for (const Case& c : cases) {
    const ProgramRun r = scores(c.args);
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
    // The message must be a single line, and nothing may reach stdout, where a script would take
    // it for rows.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << c.name;
  }
  // The command line is in order here and only the folder is absent, so the code is 1. The folder
  // must not be created on the way.
  const ProgramRun missing =
      runProgram(QUORVEL_SERVER_BINARY, {"scores", "--data-dir", "/nonexistent/qv"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("no data folder"), std::string::npos) << missing.err;
  EXPECT_FALSE(std::filesystem::exists("/nonexistent/qv"));
  // --period has to be the very last argument to lack a value. scores() would put --data-dir
  // behind it, so the program is called directly.
  const ProgramRun valueless =
      runProgram(QUORVEL_SERVER_BINARY, {"scores", "--data-dir", dataDir_.string(), "--period"});
  EXPECT_EQ(valueless.status, 2);
  EXPECT_NE(valueless.err.find("--period needs a value"), std::string::npos) << valueless.err;
  // Leaving the folder out altogether is a bad command line (2), unlike naming one that does not
  // exist (1).
  const ProgramRun noFolder = runProgram(QUORVEL_SERVER_BINARY, {"scores"});
  EXPECT_EQ(noFolder.status, 2);
  EXPECT_NE(noFolder.err.find("--data-dir"), std::string::npos) << noFolder.err;
}

TEST_F(ScoresCommand, HelpNamesTheCommand) {
  // Run without the scores() helper, since help must work with no data folder given.
  const ProgramRun help = runProgram(QUORVEL_SERVER_BINARY, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("quorvel-server scores [--period WEEK|MONTH|TOTAL] [--country CC] "
                          "[--limit N] --data-dir DIR"),
            std::string::npos)
      << help.out;
}

}  // namespace
}  // namespace qv::server::testing
