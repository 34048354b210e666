#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv {

// A program the game starts by itself, from an argument vector (never through a shell),
// looked up on PATH, with no standard input and a clean signal state. Its standard output can
// be kept; poll() reads it without ever waiting, so the frame loop goes on while it runs.
class ChildProcess {
 public:
  struct Options {
    bool keepOutput = false;  // read standard output through a pipe (else it is the game's)
    bool quiet = false;       // standard error to /dev/null (toolkit warnings are not the game's)
  };
  // nullptr with a log line naming `area` when the program cannot be started (not installed,
  // not executable, no pipe).
  static std::unique_ptr<ChildProcess> start(const std::vector<std::string>& argv,
                                             Options options, const char* area);
  // A program still running is stopped (SIGTERM) and reaped on another thread.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Reads what the program wrote so far and notes its end; never blocks. True once it ended.
  bool poll();
  // The exit status once ended: 0..255, or 128 + the signal that ended it.
  std::optional<int> exitStatus() const { return exitStatus_; }
  // What it wrote to standard output, at most kMaxOutput bytes (the rest is read and dropped).
  const std::string& output() const { return output_; }
  // Lets the program run on by itself; it is reaped on another thread when it ends.
  void detach();

  static constexpr std::size_t kMaxOutput = 64 * 1024;

 private:
  ChildProcess(pid_t pid, int outputFd) : pid_(pid), outputFd_(outputFd) {}
  void readOutput();
  void closeOutput();

  pid_t pid_ = -1;
  int outputFd_ = -1;
  std::string output_;
  std::optional<int> exitStatus_;
};

}  // namespace qv
