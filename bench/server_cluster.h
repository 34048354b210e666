#pragma once
// The servers a benchmark runs against: one quorvel-server on its own SQLite data, or one or
// more instances sharing one PostgreSQL database of a private cluster that this benchmark
// process starts (and that is stopped when the process ends).

#include "bench/child_server.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace qv::bench {

enum class Backing { kSqlite, kPostgres };

struct ServerSetup {
  Backing backing = Backing::kSqlite;
  int instances = 1;
};

// The setups of a benchmark argument: 0 SQLite, 1 one instance on PostgreSQL, 2 three.
ServerSetup setupOf(long long argument);
// "sqlite", "pg x1", "pg x3".
std::string setupLabel(const ServerSetup& setup);

class ServerCluster {
 public:
  // Starts the setup's servers with `settings`. The PostgreSQL cluster starts on first use,
  // pinned to QUORVEL_BENCH_PG_CPUS when set; each cluster gets a fresh database.
  ServerCluster(const ServerSetup& setup, const nlohmann::json& settings);

  // Empty when the setup could not start; problem() says why.
  bool ready() const { return problem_.empty(); }
  const std::string& problem() const { return problem_; }
  int size() const { return static_cast<int>(servers_.size()); }
  unsigned short port(int instance) const { return servers_[instance]->port(); }
  // Summed over the instances (the database server's own are not counted).
  double cpuSeconds() const;
  double residentMegabytes() const;

 private:
  std::vector<std::unique_ptr<ChildServer>> servers_;
  std::string problem_;
};

}  // namespace qv::bench
