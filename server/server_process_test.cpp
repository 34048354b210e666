// quorvel-server as a program: its command line, its first line, SIGTERM, and kill -9 between
// writes losing nothing that was acknowledged.
#include "server/core/random.h"
#include "server/embedded_server.h"
#include "server/testing/child_server.h"
#include "server/testing/raw_connection.h"
#include "server/testing/test_client.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

namespace qv::server::testing {
namespace {

// Gives each test its own data folder under a random name, removed afterwards. A test may call
// start() again on the same folder to see what survived.
class ServerProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir_ = std::filesystem::temp_directory_path() /
               ("qv-server-process-" + std::to_string(randomNumber().value() % 1000000000));
  }
  void TearDown() override {
    // With an error code, removal does not throw, and a test that never made the folder passes
    // through here too.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
  // `moreSettings`: further "key": value pairs for the settings file.
  std::unique_ptr<ChildServer> start(const std::string& moreSettings = "",
                                     const ChildLimits& limits = {}) {
    return startServerProcess(QUORVEL_SERVER_BINARY, dataDir_, base_, moreSettings, limits);
  }
  std::uint16_t port() const {
    // Works only after start() has filled base_: with an empty text there is no number to read and
    // std::stoi throws. The last colon is the one before the port.
    return static_cast<std::uint16_t>(std::stoi(base_.substr(base_.rfind(':') + 1)));
  }
  std::filesystem::path dataDir_;
  std::string base_;
};

TEST_F(ServerProcess, HelpVersionAndBadArguments) {
  {
    ChildServer child(QUORVEL_SERVER_BINARY, {"--version"});
    EXPECT_EQ(child.firstLine(), "quorvel-server " QUORVEL_VERSION);
    EXPECT_EQ(child.wait(), 0);
  }
  {
    ChildServer child(QUORVEL_SERVER_BINARY, {"--help"});
    EXPECT_NE(child.firstLine().find("usage: quorvel-server --port P --data-dir DIR"),
              std::string::npos);
    EXPECT_EQ(child.wait(), 0);
  }
  {
    ChildServer child(QUORVEL_SERVER_BINARY, {"--port", "0"});
    EXPECT_EQ(child.wait(), 2);
  }
  {
    // 70000 is above 65535, the highest port number. Like the missing data folder above, it must
    // end in exit code 2.
    ChildServer child(QUORVEL_SERVER_BINARY, {"--port", "70000", "--data-dir", "/tmp/x"});
    EXPECT_EQ(child.wait(), 2);
  }
}

TEST_F(ServerProcess, ServesAndStopsCleanlyOnSigterm) {
  auto child = start();
  EXPECT_EQ(httpRequest("GET", base_ + "/healthz").body, "ok");
  child->signal(SIGTERM);
  EXPECT_EQ(child->wait(), 0);
  EXPECT_TRUE(std::filesystem::exists(dataDir_ / "score_secret"))
      << "a secret is made at the first start and kept";
}

TEST_F(ServerProcess, KillNineLosesNoAcknowledgedWrite) {
  auto child = start();
  const Json account = httpRequest("POST", base_ + "/auth/v1/accounts:signUp?key=k",
                                   R"({"returnSecureToken":true})")
                           .json();
  const std::string uid = account["localId"], token = account["idToken"];
  const std::string refresh = account["refreshToken"];

  // Several writers at once, so the kill lands among writes in flight.
  std::atomic<bool> killed{false};
  std::atomic<int> acknowledged{0};
  std::atomic<int> finished{0};
  // Each writer appends only to its own list, so the lists need no lock; they are read after the
  // threads have joined.
  std::vector<std::vector<int>> acked(4);
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w) {
    writers.emplace_back([&, w] {
      for (int i = 0; i < 100000 && !killed; ++i) {
        const std::string key = "w" + std::to_string(w) + "_" + std::to_string(i);
        const auto r = httpRequest("PUT", base_ + "/db/main/Users/" + uid + "/" + key +
                                              ".json?auth=" + token,
                                   std::to_string(i));
        // A refused or broken request ends the writer, and a number is noted only after its 200. A
        // write cut off by the kill is therefore never counted as acknowledged.
        if (r.status != 200) break;
        acked[static_cast<std::size_t>(w)].push_back(i);
        ++acknowledged;
      }
      ++finished;
    });
  }
  // The second condition ends the wait if all four writers give up early; the count checked after
  // the kill then reports it instead of the test hanging.
  while (acknowledged < 300 && finished < 4) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The signal goes out before the flag is set, so the writers are still sending when the process
  // dies.
  child->signal(SIGKILL);
  killed = true;
  for (auto& t : writers) t.join();
  // A child ended by a signal is reported as the negative signal number.
  EXPECT_EQ(child->wait(), -SIGKILL);
  ASSERT_GE(acknowledged, 300) << "the writers stopped before the kill";

  auto again = start();
  // The refresh token dates from before the kill, so the account behind it must have survived as
  // well for the read below to get its id token.
  const Json fresh = httpRequest("POST", base_ + "/auth/v1/token?key=k",
                                 "grant_type=refresh_token&refresh_token=" + refresh,
                                 {"Content-Type: application/x-www-form-urlencoded"})
                         .json();
  const Json stored = httpRequest("GET", base_ + "/db/main/Users/" + uid + ".json?auth=" +
                                             fresh.value("id_token", ""))
                          .json();
  ASSERT_TRUE(stored.is_object()) << stored;
  int missing = 0;
  for (int w = 0; w < 4; ++w) {
    for (int i : acked[static_cast<std::size_t>(w)]) {
      const std::string key = "w" + std::to_string(w) + "_" + std::to_string(i);
      // A wrong value counts as missing too. Extra keys are fine: a write may have been committed
      // without its reply getting out.
      if (!stored.contains(key) || stored[key] != i) ++missing;
    }
  }
  EXPECT_EQ(missing, 0) << "of " << acknowledged << " acknowledged writes";
  again->signal(SIGTERM);
  EXPECT_EQ(again->wait(), 0);
}

TEST_F(ServerProcess, OneClientFillingTheDescriptorsStillLeavesOthersServed) {
  // The cap per address is lifted past the descriptor limit: only the reserve stands guard.
  const auto log = dataDir_ / "stderr.log";
  auto child = start(R"("max_connections_per_address": 100000)", {256, log.string()});
  std::vector<RawConnection> hog;
  // 300 connections are more than the 256 descriptors allowed to the child. The vector keeps them
  // open until the test ends, so the other clients below are served while the limit is still under
  // pressure.
  for (int i = 0; i < 300; ++i) hog.emplace_back(port(), "127.0.0.1");
  RawConnection probe(port(), "127.0.0.1");
  probe.send(getRequest("/healthz"));
  EXPECT_NE(bodyOf(probe.readReply()), "ok");

  // Other loopback addresses stand in for other clients, since the server tells them apart by
  // address.
  RawConnection healthz(port(), "127.0.0.2");
  healthz.send(getRequest("/healthz"));
  EXPECT_EQ(bodyOf(healthz.readReply()), "ok");
  RawConnection signUp(port(), "127.0.0.3");
  signUp.send(postRequest("/auth/v1/accounts:signUp?key=k", R"({"returnSecureToken":true})"));
  EXPECT_EQ(statusOf(signUp.readReply()), 200);

  child->signal(SIGTERM);
  EXPECT_EQ(child->wait(), 0);
  std::ifstream lines(log);
  int refusalLines = 0;
  for (std::string line; std::getline(lines, line);) {
    // Adds one per matching line, however often the text occurs in it.
    refusalLines += line.find("127.0.0.1: connection refused") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(refusalLines, 1) << "over a hundred refusals in a minute make one line";
}

TEST_F(ServerProcess, OneServerPerDataFolder) {
  EmbeddedServer::Options options;
  options.dataDir = dataDir_;
  auto first = EmbeddedServer::start(options);
  ASSERT_TRUE(first) << first.error();
  // Both servers live in this one process, so the folder lock must hold within a process and not
  // just between two.
  const auto second = EmbeddedServer::start(options);
  ASSERT_FALSE(second);
  EXPECT_NE(second.error().find("in use"), std::string::npos) << second.error();
  // Destroying the first server has to release the lock, or the third start would fail like the
  // second.
  first->reset();
  const auto third = EmbeddedServer::start(options);
  EXPECT_TRUE(third) << third.error();
}

}  // namespace
}  // namespace qv::server::testing
