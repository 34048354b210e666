#pragma once
// quorvel-server as a child process of a benchmark, on a fresh data folder, so the figures of
// its CPU and memory are its own.

#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

namespace qv::bench {

class ChildServer {
 public:
  // `settings` is written as the server's settings file. `seed`, when given, fills the data
  // folder before the server starts (the server then loads it as its own data).
  // `cores` (e.g. "2" or "2,3") pins the server to those cores; empty takes the list in
  // QUORVEL_BENCH_SERVER_CPUS, and none there leaves it unpinned.
  explicit ChildServer(const nlohmann::json& settings,
                       const std::function<void(const std::filesystem::path&)>& seed = {},
                       const std::string& cores = "");
  ~ChildServer();
  ChildServer(const ChildServer&) = delete;
  ChildServer& operator=(const ChildServer&) = delete;

  // 0 when the server did not start.
  unsigned short port() const { return port_; }
  // User plus system CPU seconds so far.
  double cpuSeconds() const;
  double residentMegabytes() const;
  // Seconds from the fork to the server's first line (its data loaded, listening).
  double startSeconds() const { return startSeconds_; }

 private:
  std::filesystem::path dataDir_;
  pid_t pid_ = -1;
  unsigned short port_ = 0;
  double startSeconds_ = 0;
};

inline constexpr const char* kBenchScoreSecret = "Bench+Secret/012";

// QUORVEL_BENCH_SERVER_CPUS, or "" when it is not set.
std::string benchServerCores();

// The settings of a server under load from one machine: no rate or sign-up limits; the score
// calls are signed with kBenchScoreSecret.
nlohmann::json unlimitedSettings();

}  // namespace qv::bench
