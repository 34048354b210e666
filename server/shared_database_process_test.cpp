// quorvel-server processes on one PostgreSQL database when things go wrong: an instance killed
// (-9) among writes, and the database itself going away for a few seconds. What an instance
// acknowledged is in the database, whichever instance a client reaches afterwards.
#include "engine/testing/scratch_folder.h"
#include "server/testing/child_server.h"
#include "server/testing/pg_cluster.h"
#include "server/testing/test_client.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace qv::server::testing {
namespace {

using namespace std::chrono_literals;

struct Account {
  std::string uid;
  std::string idToken;
  std::string refreshToken;
};

// One instance: its process, its data folder and the address it listens on.
struct Instance {
  std::filesystem::path dataDir;
  std::unique_ptr<ChildServer> process;
  std::string base;
};

class SharedDatabaseProcesses : public ::testing::Test {
 protected:
  void SetUp() override {
    databaseSetting_ = "\"database\": " + Json(PgCluster::shared().freshDatabase()).dump();
  }

  // Starts (or starts again) the instance over `name`'s data folder.
  void start(Instance& instance, const std::string& name) {
    instance.dataDir = folders_.path() / name;
    instance.process = startServerProcess(QUORVEL_SERVER_BINARY, instance.dataDir, instance.base,
                                          databaseSetting_);
    ASSERT_FALSE(instance.base.empty()) << name << " did not start";
  }

  static Account signUp(const Instance& on) {
    const Json j = httpRequest("POST", on.base + "/auth/v1/accounts:signUp?key=k",
                               R"({"returnSecureToken":true})")
                       .json();
    return {j.value("localId", ""), j.value("idToken", ""), j.value("refreshToken", "")};
  }
  // A new id token for `account` from `on`, as a client gets when it comes back.
  static std::string refreshed(const Instance& on, const Account& account) {
    const auto reply = httpRequest("POST", on.base + "/auth/v1/token?key=k",
                                   "grant_type=refresh_token&refresh_token=" +
                                       account.refreshToken,
                                   {"Content-Type: application/x-www-form-urlencoded"});
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.json().value("id_token", "");
  }
  static std::string userUrl(const Instance& on, const std::string& uid, const std::string& key,
                             const std::string& token) {
    return on.base + "/db/main/Users/" + uid + (key.empty() ? "" : "/" + key) +
           ".json?auth=" + token;
  }
  // Waits (ten seconds at most) until `holds`: other instances read the change log as it grows.
  static bool eventually(const std::function<bool()>& holds) {
    for (int i = 0; i < 500; ++i) {
      if (holds()) return true;
      std::this_thread::sleep_for(20ms);
    }
    return holds();
  }

  ScratchFolder folders_;
  std::string databaseSetting_;
};

// The keys written with their values; each writer thread fills its own.
using Acknowledged = std::vector<std::vector<int>>;

TEST_F(SharedDatabaseProcesses, KillNineLosesNoAcknowledgedWriteAndClientsGoOnThroughAnother) {
  Instance a, b;
  start(a, "a");
  start(b, "b");
  const Account user = signUp(a);
  ASSERT_FALSE(user.uid.empty());

  // Several writers at once, so the kill lands among writes in flight.
  constexpr int kWriters = 4;
  std::atomic<bool> killed{false};
  std::atomic<int> acknowledged{0};
  std::atomic<int> finished{0};
  Acknowledged acked(kWriters);
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      for (int i = 0; i < 100000 && !killed; ++i) {
        const std::string key = "w" + std::to_string(w) + "_" + std::to_string(i);
        if (httpRequest("PUT", userUrl(a, user.uid, key, user.idToken), std::to_string(i))
                .status != 200) {
          break;
        }
        acked[static_cast<std::size_t>(w)].push_back(i);
        ++acknowledged;
      }
      ++finished;
    });
  }
  while (acknowledged < 300 && finished < kWriters) std::this_thread::sleep_for(1ms);
  a.process->signal(SIGKILL);
  killed = true;
  for (auto& t : writers) t.join();
  EXPECT_EQ(a.process->wait(), -SIGKILL);
  ASSERT_GE(acknowledged, 300) << "the writers stopped before the kill";

  // Every acknowledged value, read through the instance that lives on.
  auto missingOn = [&](const Instance& on, const std::string& token) {
    const Json node = httpRequest("GET", userUrl(on, user.uid, "", token)).json();
    std::vector<std::string> missing;
    for (int w = 0; w < kWriters; ++w) {
      for (int i : acked[static_cast<std::size_t>(w)]) {
        const std::string key = "w" + std::to_string(w) + "_" + std::to_string(i);
        if (!node.is_object() || node.value(key, -1) != i) missing.push_back(key);
      }
    }
    return missing;
  };
  EXPECT_TRUE(eventually([&] { return missingOn(b, user.idToken).empty(); }))
      << missingOn(b, user.idToken).size() << " acknowledged values missing on the other "
      << "instance, the first " << missingOn(b, user.idToken).front();

  // The client comes back through the other instance and goes on writing there.
  const std::string token = refreshed(b, user);
  ASSERT_FALSE(token.empty());
  EventStream listener(userUrl(b, user.uid, "after", token));
  const auto initial = listener.next();
  ASSERT_TRUE(initial);
  EXPECT_EQ(initial->data["data"], nullptr);
  const auto wrote = httpRequest("PUT", userUrl(b, user.uid, "after", token), R"("through b")");
  EXPECT_EQ(wrote.status, 200) << wrote.body;
  const auto event = listener.next();
  ASSERT_TRUE(event) << "the listener on the instance written through heard nothing";
  EXPECT_EQ(event->name, "put");
  EXPECT_EQ(event->data["data"], "through b");

  // The killed instance, started again on its folder, loads everything: its own acknowledged
  // writes and what came through the other instance while it was away.
  start(a, "a");
  EXPECT_TRUE(missingOn(a, token).empty())
      << missingOn(a, token).size() << " acknowledged values missing after the restart";
  EXPECT_EQ(httpRequest("GET", userUrl(a, user.uid, "after", token)).json(), "through b");
}

TEST_F(SharedDatabaseProcesses, AnInstanceOutlivesTheDatabaseGoingAwayForSomeSeconds) {
  Instance a, b;
  start(a, "a");
  start(b, "b");
  const Account user = signUp(a);
  ASSERT_FALSE(user.uid.empty());
  EventStream listener(userUrl(a, user.uid, "fromB", user.idToken));
  ASSERT_TRUE(listener.next());

  PgCluster::shared().stop();
  // A write while the database is away must not be acknowledged before it is stored: it waits
  // for the database or fails.
  auto pending = std::async(std::launch::async, [&] {
    return httpRequest("PUT", userUrl(a, user.uid, "during", user.idToken), R"("stored late")");
  });
  const bool answeredWhileAway = pending.wait_for(3s) == std::future_status::ready;
  const long awayStatus = answeredWhileAway ? pending.get().status : 0;
  EXPECT_NE(awayStatus, 200) << "a write was acknowledged while the database was stopped";
  PgCluster::shared().start();

  if (!answeredWhileAway) {
    const HttpResult late = pending.get();
    EXPECT_EQ(late.status, 200) << "the write waiting for the database: " << late.body;
    if (late.status == 200) {
      EXPECT_TRUE(eventually([&] {
        return httpRequest("GET", userUrl(b, user.uid, "during", user.idToken)).json() ==
               "stored late";
      })) << "the write acknowledged after the database came back is not on the other instance";
    }
  }

  // The instance goes on serving writes...
  const auto after = httpRequest("PUT", userUrl(a, user.uid, "after", user.idToken), "1");
  EXPECT_EQ(after.status, 200) << after.body;
  // ... and its change feed is back: a write through the other instance reaches its listener.
  const auto fromB = httpRequest("PUT", userUrl(b, user.uid, "fromB", user.idToken), R"("hi")");
  EXPECT_EQ(fromB.status, 200) << fromB.body;
  const auto event = listener.next(10s);
  ASSERT_TRUE(event) << "the listener heard nothing of a write through the other instance";
  EXPECT_EQ(event->name, "put");
  EXPECT_EQ(event->data["data"], "hi");
}

}  // namespace
}  // namespace qv::server::testing
