// The operator commands as an operator runs them: beside a running quorvel-server (through its
// socket, with its listeners told at once) and on a stopped one, and their errors.
#include "server/core/random.h"
#include "server/data_folder.h"
#include "server/testing/child_server.h"
#include "server/testing/test_client.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace qv::server::testing {
namespace {

// Gives each test a data folder of its own and runs the real server binary on it, as a short-lived
// command or as a child server. Both are given the same folder, which is how a command finds the
// running server's socket.
class OperatorCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random suffix, at most nine digits, keeps tests that run side by side out of each
    // other's folders.
    dataDir_ = std::filesystem::temp_directory_path() /
               ("qv-operator-" + std::to_string(randomNumber().value() % 1000000000));
    std::filesystem::create_directories(dataDir_);
  }
  void TearDown() override {
    // The overload with an error code does not throw when the folder cannot be removed.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
  ProgramRun run(std::vector<std::string> args) {
    // The folder goes after the test's own arguments, so a case that leaves out a value, such as
    // set without its JSON, is followed directly by --data-dir.
    args.push_back("--data-dir");
    args.push_back(dataDir_.string());
    return runProgram(QUORVEL_SERVER_BINARY, std::move(args));
  }
  std::unique_ptr<ChildServer> startServer() {
    // A test must start a server before it calls signUp or dbUrl: both build their URLs on base_,
    // which nothing else in the fixture sets.
    return startServerProcess(QUORVEL_SERVER_BINARY, dataDir_, base_);
  }
  // A signed-up client's id token.
  std::string signUp() {
    const Json account = httpRequest("POST", base_ + "/auth/v1/accounts:signUp?key=k",
                                     R"({"returnSecureToken":true})")
                             .json();
    return account.value("idToken", "");
  }
  std::string dbUrl(const std::string& path, const std::string& token) const {
    return base_ + "/db/main/" + path + ".json?auth=" + token;
  }

  std::filesystem::path dataDir_;
  std::string base_;
};

TEST_F(OperatorCommand, SetOnARunningServerReachesItsListenersAndReaders) {
  auto server = startServer();
  const std::string token = signUp();
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(httpRequest("PUT", dbUrl("versions/depressed", token), "1").status, 401)
      << "clients may not write the versions";
  // Opened before the set, so that the change arrives as an event of its own. The first event
  // carries the present value, null because nothing has been stored yet.
  EventStream stream(dbUrl("versions/depressed", token));
  const auto first = stream.next();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->data["data"], nullptr);

  const ProgramRun set = run({"set", "versions/depressed", "1"});
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.out, "1\n");
  const auto told = stream.next();
  ASSERT_TRUE(told) << "the running server's listener is told at once";
  EXPECT_EQ(told->name, "put");
  EXPECT_EQ(told->data["data"], 1);

  const ProgramRun get = run({"get", "versions/depressed"});
  EXPECT_EQ(get.status, 0) << get.err;
  EXPECT_EQ(get.out, "1\n");
  EXPECT_EQ(httpRequest("GET", dbUrl("versions/depressed", token)).json(), 1);
  EXPECT_EQ(run({"get", "versions/nothing"}).out, "null\n");
  // The JSON itself is well formed, so this is no mistake on the command line (2). The database
  // refuses the key with a dot in it, which makes the command fail (1).
  const ProgramRun refused = run({"set", "versions/depressed", R"({"a.b": 1})"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("Invalid data"), std::string::npos)
      << "the running server checks the value as it checks a client's: " << refused.err;
  // The refused write must leave the earlier value in place.
  EXPECT_EQ(run({"get", "versions/depressed"}).out, "1\n");

  server->signal(SIGTERM);
  EXPECT_EQ(server->wait(), 0);
  EXPECT_FALSE(std::filesystem::exists(dataDir_ / kOperatorSocketFile))
      << "a stopped server leaves no socket behind";
}

TEST_F(OperatorCommand, HelpNamesTheCommands) {
  // Help needs no data folder, so this goes past run(), which would add one.
  const ProgramRun help = runProgram(QUORVEL_SERVER_BINARY, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("quorvel-server get PATH [--instance main|games] --data-dir DIR"),
            std::string::npos);
  EXPECT_NE(help.out.find("quorvel-server set PATH JSON [--instance main|games] --data-dir DIR"),
            std::string::npos);
}

TEST_F(OperatorCommand, TheSocketIsTheOwnersOnly) {
  auto server = startServer();
  struct stat info{};
  ASSERT_EQ(::stat((dataDir_ / kOperatorSocketFile).c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for group and others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(OperatorCommand, SetOnAStoppedServerIsThereAtTheNextStart) {
  // With no server up, each run is a separate process, so a later get sees only what an earlier
  // set left in the folder.
  const ProgramRun set = run({"set", "versions", R"({"depressed": 3, "note": "x"})"});
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.out, R"({"depressed":3,"note":"x"})" "\n");
  EXPECT_EQ(run({"set", "room1/players/u", "5", "--instance", "games"}).status, 0);
  EXPECT_EQ(run({"get", "room1", "--instance", "games"}).out, R"({"players":{"u":5}})" "\n");
  // The same path was written with --instance games just above, so null here shows that a get
  // without the option reads another instance.
  EXPECT_EQ(run({"get", "room1"}).out, "null\n") << "the instances are apart";

  auto server = startServer();
  const std::string token = signUp();
  EXPECT_EQ(httpRequest("GET", dbUrl("versions/depressed", token)).json(), 3);
  server->signal(SIGTERM);
  EXPECT_EQ(server->wait(), 0);
}

TEST_F(OperatorCommand, MistakesGiveOneLineAndAnExitCode) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  // Exit code 2 stands for what is wrong in the command line itself, 1 for a well-formed value
  // that the database turns down.
  const std::vector<Case> cases = {
      {"bad path", {"set", "versions/a.b", "1"}, 2, "bad path"},
      {"bad JSON", {"set", "versions/depressed", "{1"}, 2, "bad JSON"},
      {"trailing JSON", {"set", "versions/depressed", "1 2"}, 2, "bad JSON"},
      {"bad value for the database", {"set", "versions/depressed", R"({"a.b": 1})"}, 1,
       "Invalid data"},
      {"root", {"set", "/", "1"}, 2, "below the root"},
      {"unknown instance", {"get", "versions", "--instance", "other"}, 2, "main or games"},
      {"unknown option", {"get", "versions", "--force"}, 2, "unknown option"},
      {"missing value", {"set", "versions/depressed"}, 2, "JSON value"},
  };
  for (const Case& c : cases) {
    const ProgramRun r = run(c.args);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
    // One newline means one line of message, with no usage text or second error behind it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << c.name;
  }
  // Calls the program directly, because run() would add the fixture's folder, which exists. The
  // last check shows that a command does not create a folder it was pointed at.
  const ProgramRun missing =
      runProgram(QUORVEL_SERVER_BINARY, {"get", "versions", "--data-dir", "/nonexistent/qv"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("no data folder"), std::string::npos) << missing.err;
  EXPECT_FALSE(std::filesystem::exists("/nonexistent/qv"));
}

TEST_F(OperatorCommand, ARunningServerWithoutItsSocketIsToldApart) {
  auto server = startServer();
  // Removing the file leaves the server running. The command can no longer reach it, and must
  // report that rather than take the folder for a stopped server's and write to it directly.
  std::filesystem::remove(dataDir_ / kOperatorSocketFile);
  const ProgramRun r = run({"set", "versions/depressed", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("does not answer"), std::string::npos) << r.err;
  const std::string token = signUp();
  EXPECT_EQ(httpRequest("GET", dbUrl("versions/depressed", token)).json(), nullptr)
      << "nothing was written under the running server";
}

}  // namespace
}  // namespace qv::server::testing
