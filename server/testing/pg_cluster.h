#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

namespace qv::server::testing {

class ClusterReaper;

// The private PostgreSQL cluster of one test process, made by scripts/pg-cluster.sh in a fresh
// temporary folder (under /dev/shm when the cluster's user may use it: tests write much and need
// no disk) and reached only through the Unix socket inside that folder, so no other cluster or
// file is touched. It is stopped and its folder removed when the process ends, also when a test
// failed or the process was killed.
class PgCluster {
 public:
  // Started on first call. When PostgreSQL cannot start it throws std::runtime_error, which fails
  // the calling test with the reason; a later call tries again.
  static PgCluster& shared();

  ~PgCluster();
  PgCluster(const PgCluster&) = delete;
  PgCluster& operator=(const PgCluster&) = delete;

  // The libpq connection string (keyword/value form) of `database` in this cluster.
  std::string connectionString(const std::string& database) const;
  // A new empty database with a name no other call gets, for one test; its connection string.
  std::string freshDatabase();
  // Stops (fast: open sessions are ended) and starts the cluster again, its databases kept, for
  // tests of a database that goes away and comes back. Each throws std::runtime_error on failure.
  void stop();
  void start();

  const std::filesystem::path& folder() const { return folder_; }

 private:
  PgCluster();

  std::filesystem::path folder_;
  std::unique_ptr<ClusterReaper> reaper_;
  std::string conninfo_;  // as the script printed it, for the database "quorvel"
  std::atomic<int> databases_{0};
};

}  // namespace qv::server::testing
