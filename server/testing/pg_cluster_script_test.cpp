/*
 * Runs the cluster script through /usr/bin/env and checks its exit status, its message on stderr
 * and what it leaves on disk. The refusals work in a temporary folder made for the test and touch
 * no running cluster. The other two tests use the cluster that PgCluster::shared() keeps for the
 * whole process, so they must hand it back running, which a freshDatabase() call at their end
 * proves.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/testing/child_server.h"
#include "server/testing/pg_cluster.h"

namespace qv::server::testing {
namespace {

namespace fs = std::filesystem;

// The script run with `environment` ("NAME=value" words) added to the test's own.
ProgramRun runScript(std::vector<std::string> args, std::vector<std::string> environment = {}) {
  // env takes NAME=value words up to the first word without "=", runs that one as the program and
  // hands it the rest, so the script's path must stand between the two lists.
  environment.push_back(QUORVEL_PG_CLUSTER_SCRIPT);
  environment.insert(environment.end(), args.begin(), args.end());
  return runProgram("/usr/bin/env", std::move(environment));
}

// A folder for the script to be refused in, with a file in it.
class PgClusterScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qv-pgs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // mkdtemp has written the real name over the X's in place, so the pattern is now the folder's
    // path.
    work_ = pattern;
    fs::create_directories(busyPath());
    std::ofstream(busyPath() / "notes.txt") << "not a cluster\n";
  }
  void TearDown() override { fs::remove_all(work_); }

  fs::path busyPath() const { return work_ / "busy"; }
  std::string busy() const { return busyPath().string(); }
  // Only a path: SetUp leaves it uncreated, so whatever is found there later was made by the
  // script.
  std::string fresh() const { return (work_ / "fresh").string(); }

  fs::path work_;
};

TEST_F(PgClusterScriptTest, RefusesWithOneClearLine) {
  struct Case {
    const char* what;
    std::vector<std::string> environment;
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  // With /tmp as the temporary folder this is 18 + 1 + 100 = 119 characters, more than the 108
  // bytes of a Linux socket address even before a socket name is added.
  const std::string tooLong = (work_ / std::string(100, 'a')).string();
  // Status 2 goes with the usage message, status 1 with a refusal: port "http" gives 2, while
  // "70000" is a number and gives 1.
  const Case cases[] = {
      {"no PostgreSQL where it is looked for", {"PG_BINDIR=/nonexistent"}, {"start", fresh()}, 1,
       "holds no pg_ctl"},
      {"a folder holding other files", {}, {"start", busy()}, 1, "is in use"},
      {"stopping a folder with no cluster", {}, {"stop", busy()}, 1, "holds no cluster"},
      {"the address of a folder with no cluster", {}, {"url", fresh()}, 1, "holds no cluster"},
      {"a port out of range", {}, {"start", fresh(), "70000"}, 1, "out of range"},
      {"a port that is no number", {}, {"start", fresh(), "http"}, 2, "usage"},
      {"an unknown command", {}, {"restart", fresh()}, 2, "usage"},
      {"a socket path longer than a socket address holds", {}, {"start", tooLong}, 1,
       "longer than"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runScript(c.args, c.environment);
    EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.what;
  }
  EXPECT_FALSE(fs::exists(fresh() + "/data")) << "a refused start made a cluster";
  EXPECT_TRUE(fs::exists(busy() + "/notes.txt"));
}

TEST(PgClusterScript, RefusesToStartAClusterThatRuns) {
  PgCluster& cluster = PgCluster::shared();
  const ProgramRun run = runScript({"start", cluster.folder().string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("already runs"), std::string::npos) << run.err;
  const ProgramRun url = runScript({"url", cluster.folder().string()});
  EXPECT_EQ(url.status, 0) << url.err;
  EXPECT_NE(url.out.find("dbname=quorvel"), std::string::npos) << url.out;
  EXPECT_NO_THROW(cluster.freshDatabase());
}

// A live process of the cluster's user that holds the lock of the socket's name, as another
// server would: PostgreSQL takes a lock of a process it may not signal for a stale one.
TEST(PgClusterScript, NamesATakenPort) {
  PgCluster& cluster = PgCluster::shared();
  struct stat owner {};
  ASSERT_EQ(stat(cluster.folder().c_str(), &owner), 0);
  const std::string uid = std::to_string(owner.st_uid);
  const std::string gid = std::to_string(owner.st_gid);
  // The process must belong to the cluster's user. When the test runs as another one, setpriv
  // changes the ids and then replaces itself with sleep, so the pid stays the same.
  ChildServer holder = geteuid() == owner.st_uid
                           ? ChildServer("/bin/sleep", {"600"})
                           : ChildServer("/usr/bin/setpriv", {"--reuid=" + uid, "--regid=" + gid,
                                                              "--clear-groups", "/bin/sleep",
                                                              "600"});
  // The running server holds this lock itself, so it has to stop before the file can be written in
  // another's name.
  cluster.stop();
  const fs::path lock = cluster.folder() / "run" / ".s.PGSQL.5432.lock";
  std::ofstream(lock) << holder.pid() << "\n" << cluster.folder().string() << "\n0\n0\n";
  try {
    cluster.start();
    ADD_FAILURE() << "started beside a live lock";
    // Both ways out of the try leave the cluster stopped, as the start below expects.
    cluster.stop();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("port 5432 is taken"), std::string::npos) << e.what();
  }
  // The holder still lives here, so with its lock left in place the next start would be refused as
  // well.
  fs::remove(lock);
  cluster.start();
  EXPECT_NO_THROW(cluster.freshDatabase());
}

}  // namespace
}  // namespace qv::server::testing
