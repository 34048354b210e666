/*
 * Starts the servers for a benchmark as child processes and adds up their CPU time and memory. A
 * benchmark argument becomes a ServerSetup, and the constructor turns that into running servers,
 * which on PostgreSQL share one newly made database. The start-up failures it detects are kept as
 * text in problem_ rather than thrown, so a caller must check ready() before using a port.
 */
#include "bench/server_cluster.h"

#include "bench/core_list.h"

#include "server/testing/pg_cluster.h"

#include <sched.h>

#include <cstdlib>
#include <exception>
#include <iostream>

namespace qv::bench {
namespace {

// A fresh database of the benchmark's cluster. Its programs start pinned to QUORVEL_BENCH_PG_CPUS
// (they inherit this process's cores while it starts them), so the database's CPU stays off the
// cores of the servers and of the load.
std::string freshBenchDatabase() {
  cpu_set_t own;
  CPU_ZERO(&own);
  // Pinning is skipped when the current cores can't be read, since they could not be put back
  // afterwards.
  const bool saved = sched_getaffinity(0, sizeof own, &own) == 0;
  const char* pgCores = std::getenv("QUORVEL_BENCH_PG_CPUS");
  const bool pinned = saved && pgCores && pinToCores(pgCores);
  std::string conninfo;
  try {
    conninfo = server::testing::PgCluster::shared().freshDatabase();
  } catch (const std::exception& e) {
    // The error ends here as an empty conninfo, so the cores are still restored below and the
    // constructor can report the failure.
    std::cerr << "bench: the PostgreSQL cluster did not start: " << e.what() << "\n";
  }
  if (pinned && sched_setaffinity(0, sizeof own, &own) != 0) {
    std::perror("bench: sched_setaffinity (restoring the load's cores)");
  }
  return conninfo;
}

}  // namespace

ServerSetup setupOf(long long argument) {
  switch (argument) {
    case 1: return {Backing::kPostgres, 1};
    case 2: return {Backing::kPostgres, 3};
    default: return {Backing::kSqlite, 1};
  }
}

std::string setupLabel(const ServerSetup& setup) {
  if (setup.backing == Backing::kSqlite) return "sqlite";
  return "pg x" + std::to_string(setup.instances);
}

ServerCluster::ServerCluster(const ServerSetup& setup, const nlohmann::json& settings) {
  nlohmann::json instanceSettings = settings;
  if (setup.backing == Backing::kPostgres) {
    const std::string database = freshBenchDatabase();
    if (database.empty()) {
      problem_ = "the PostgreSQL cluster did not start";
      return;
    }
    instanceSettings["database"] = database;
  }
  const auto cores = shareCores(benchServerCores(), setup.instances);
  for (int i = 0; i < setup.instances; ++i) {
    servers_.push_back(std::make_unique<ChildServer>(instanceSettings, nullptr,
                                                     cores[static_cast<std::size_t>(i)]));
    // A port of 0 marks a failed start. The failed server stays in servers_: if instance 1 of 3
    // fails, size() is 2 and instance 2 is not tried.
    if (servers_.back()->port() == 0) {
      problem_ = "instance " + std::to_string(i) + " of " + setupLabel(setup) + " did not start";
      return;
    }
  }
}

double ServerCluster::cpuSeconds() const {
  double total = 0;
  for (const auto& s : servers_) total += s->cpuSeconds();
  return total;
}

double ServerCluster::residentMegabytes() const {
  double total = 0;
  for (const auto& s : servers_) total += s->residentMegabytes();
  return total;
}

}  // namespace qv::bench
