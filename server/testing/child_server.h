#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qv::server::testing {

// What a child program starts with besides its arguments.
struct ChildLimits {
  rlim_t descriptorLimit = 0;  // 0: the test's own
  std::string stderrFile;      // empty: the test's stderr
};

// One child program (a quorvel-server, most often) with its stdout on a pipe; killed when the
// object goes and it still runs.
class ChildServer {
 public:
  ChildServer(const std::string& binary, std::vector<std::string> args,
              const ChildLimits& limits = {});
  ~ChildServer();
  ChildServer(const ChildServer&) = delete;
  ChildServer& operator=(const ChildServer&) = delete;

  std::string firstLine();
  // The rest of stdout, once the program has ended.
  std::string rest();
  void signal(int sig);
  pid_t pid() const { return pid_; }
  // The exit status, or -signal.
  int wait();

 private:
  pid_t pid_ = -1;
  FILE* stdout_ = nullptr;
  bool reaped_ = false;
};

// A program run to its end: exit status (or -signal), stdout and stderr.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

ProgramRun runProgram(const std::string& binary, std::vector<std::string> args);

// A quorvel-server on a free port of 127.0.0.1 over `dataDir`, with the request rates lifted and
// `moreSettings` ("key": value pairs) added to its settings file. `base` receives
// "http://127.0.0.1:PORT" once it listens (a test failure, and "", when it does not).
std::unique_ptr<ChildServer> startServerProcess(const std::string& binary,
                                                const std::filesystem::path& dataDir,
                                                std::string& base,
                                                const std::string& moreSettings = "",
                                                const ChildLimits& limits = {});

}  // namespace qv::server::testing
