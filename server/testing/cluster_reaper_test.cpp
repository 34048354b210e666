#include "server/testing/cluster_reaper.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace qv::server::testing {
namespace {

namespace fs = std::filesystem;

// A stand-in for the cluster script that writes down how it was called, and a cluster folder with
// a file in it.
class ClusterReaperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qv-reaper-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    work_ = pattern;
    script_ = work_ / "cluster.sh";
    std::ofstream(script_) << "#!/bin/sh\necho \"$1 $2\" >>'" << (work_ / "calls").string()
                           << "'\n";
    fs::permissions(script_, fs::perms::owner_all);
    cluster_ = work_ / "cluster";
    fs::create_directories(cluster_ / "data");
    std::ofstream(cluster_ / "data" / "PG_VERSION") << "15\n";
  }
  void TearDown() override { fs::remove_all(work_); }

  std::string calls() const {
    std::ostringstream text;
    text << std::ifstream(work_ / "calls").rdbuf();
    return text.str();
  }

  fs::path work_, script_, cluster_;
};

TEST_F(ClusterReaperTest, StopsTheClusterAndRemovesItsFolderWhenItGoes) {
  { ClusterReaper reaper(script_.string(), cluster_); }
  EXPECT_EQ(calls(), "stop " + cluster_.string() + "\n");
  EXPECT_FALSE(fs::exists(cluster_));
}

TEST_F(ClusterReaperTest, LeavesTheClusterAloneWhileItsProcessRuns) {
  ClusterReaper reaper(script_.string(), cluster_);
  // A child that ends without running destructors holds no end of the reaper's pipe.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(calls(), "");
  EXPECT_TRUE(fs::exists(cluster_ / "data" / "PG_VERSION"));
}

TEST_F(ClusterReaperTest, StopsTheClusterAndRemovesItsFolderAfterItsProcessIsKilled) {
  const pid_t child = fork();
  if (child == 0) {
    ClusterReaper reaper(script_.string(), cluster_);
    raise(SIGKILL);
    _exit(1);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  // The detached shell does its work after the kill: wait for it, within a bound.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (fs::exists(cluster_) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(fs::exists(cluster_));
  EXPECT_EQ(calls(), "stop " + cluster_.string() + "\n");
}

}  // namespace
}  // namespace qv::server::testing
