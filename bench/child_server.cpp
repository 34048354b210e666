/*
 * Forks and execs the server binary on a throwaway folder, learns its port from the first line it
 * prints, and reads its CPU time and memory from /proc by pid. The constructor blocks until that
 * line comes or the pipe closes, so the port is settled once the object exists. The destructor
 * ends the child before it deletes the folder the child works in.
 */
#include "bench/child_server.h"

#include "bench/core_list.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace qv::bench {
namespace {

// Each server of one benchmark process gets a data folder of its own.
std::atomic<int> serversStarted{0};

}  // namespace

std::string benchServerCores() {
  const char* list = std::getenv("QUORVEL_BENCH_SERVER_CPUS");
  return list ? list : "";
}

nlohmann::json unlimitedSettings() {
  return {{"requests_per_second", 1e6},   {"request_burst", 1e6},
          {"max_streams_per_user", 1000}, {"sign_ups_per_address_per_hour", 1e6},
          {"score_secret", kBenchScoreSecret}};
}

ChildServer::ChildServer(const nlohmann::json& settings,
                         const std::function<void(const std::filesystem::path&)>& seed,
                         const std::string& cores) {
  const auto exe = std::filesystem::read_symlink("/proc/self/exe");
  const auto binary = exe.parent_path().parent_path() / "quorvel-server";
  // The pid keeps benchmark processes apart and the counter keeps one process's servers apart: pid
  // 4100 gives qv-bench-4100-0, then qv-bench-4100-1.
  dataDir_ = std::filesystem::temp_directory_path() / ("qv-bench-" + std::to_string(getpid()) + "-" +
                                                     std::to_string(serversStarted++));
  std::filesystem::remove_all(dataDir_);
  std::filesystem::create_directories(dataDir_);
  // The temporary stream closes at the end of this statement, so the settings are flushed before
  // the child starts.
  std::ofstream(dataDir_ / "settings.json") << settings.dump();
  if (seed) seed(dataDir_);
  int out[2];
  if (pipe(out) != 0) return;
  const auto forked = std::chrono::steady_clock::now();
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    // Affinity survives exec, so pinning in the child binds the server and leaves the benchmark
    // process where it was.
    pinToCores(cores.empty() ? benchServerCores() : cores);
    const std::string data = dataDir_.string(), file = (dataDir_ / "settings.json").string();
    execl(binary.c_str(), binary.c_str(), "--port", "0", "--data-dir", data.c_str(), "--settings",
          file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // With this write end still open, fgets would never see end of file if the child died early, and
  // would hang.
  close(out[1]);
  FILE* f = fdopen(out[0], "r");
  char line[128] = {};
  if (f && fgets(line, sizeof line, f)) {
    const std::string s = line;
    const auto colon = s.rfind(':');
    if (colon != std::string::npos) port_ = static_cast<unsigned short>(std::atoi(&s[colon + 1]));
  }
  if (f) fclose(f);
  startSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - forked).count();
  if (port_ == 0) std::cerr << "bench: quorvel-server did not start (" << binary << ")\n";
}

ChildServer::~ChildServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  std::filesystem::remove_all(dataDir_);
}

double ChildServer::cpuSeconds() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name is in parentheses and may itself hold spaces or brackets, so counting starts
  // after the last one, at field 3.
  const auto paren = text.rfind(')');
  if (paren == std::string::npos) return 0;
  std::istringstream fields(text.substr(paren + 2));
  std::string f;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    // Fields 14 and 15 are user and system time in clock ticks: 250 and 50 at 100 ticks a second
    // give 3 seconds.
    if (i == 14 || i == 15) ticks += std::stod(f);
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double ChildServer::residentMegabytes() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

}  // namespace qv::bench
