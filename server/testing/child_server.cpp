/*
 * Runs programs as children for tests and reads their stdout through a pipe. The ChildServer
 * constructor forks and execs, firstLine() then blocks until a line comes or the output ends, and
 * rest() continues on the same stream. runProgram() takes one child to its end, while
 * startServerProcess() leaves it running and hands back its address. wait() sets reaped_, which
 * keeps the destructor from killing a process id already given back to the system.
 */
#include "server/testing/child_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace qv::server::testing {

ChildServer::ChildServer(const std::string& binary, std::vector<std::string> args,
                         const ChildLimits& limits) {
  int out[2];
  if (pipe(out) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    if (limits.descriptorLimit > 0) {
      const rlimit limit{limits.descriptorLimit, limits.descriptorLimit};
      setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (!limits.stderrFile.empty()) {
      const int err = open(limits.stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (err >= 0) dup2(err, STDERR_FILENO);
    }
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached when execv fails. _exit skips the exit handlers and the stdio buffers copied from
    // the test process, and wait() then returns 127.
    _exit(127);
  }
  // While this process held a write end too, rest() would never see the end of stdout.
  close(out[1]);
  stdout_ = fdopen(out[0], "r");
}

ChildServer::~ChildServer() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    wait();
  }
  if (stdout_) fclose(stdout_);
}

std::string ChildServer::firstLine() {
  char line[256] = {};
  if (!stdout_ || !fgets(line, sizeof line, stdout_)) return "";
  std::string s = line;
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

std::string ChildServer::rest() {
  std::string s;
  char buf[512];
  std::size_t n = 0;
  while (stdout_ && (n = fread(buf, 1, sizeof buf, stdout_)) > 0) s.append(buf, n);
  return s;
}

void ChildServer::signal(int sig) { kill(pid_, sig); }

int ChildServer::wait() {
  int status = 0;
  waitpid(pid_, &status, 0);
  reaped_ = true;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

ProgramRun runProgram(const std::string& binary, std::vector<std::string> args) {
  char name[] = "/tmp/qv-program-stderr-XXXXXX";
  const int fd = mkstemp(name);
  if (fd >= 0) close(fd);
  ProgramRun run;
  {
    ChildServer child(binary, std::move(args), {0, name});
    // Drained before wait(), since a child with more output than the pipe holds would block and
    // never exit. stderr goes to a file, so there is no second pipe to fill up.
    run.out = child.rest();
    run.status = child.wait();
  }
  std::ostringstream err;
  err << std::ifstream(name).rdbuf();
  run.err = err.str();
  std::error_code ec;
  std::filesystem::remove(name, ec);
  return run;
}

std::unique_ptr<ChildServer> startServerProcess(const std::string& binary,
                                                const std::filesystem::path& dataDir,
                                                std::string& base,
                                                const std::string& moreSettings,
                                                const ChildLimits& limits) {
  std::filesystem::create_directories(dataDir);
  const auto settings = dataDir / "settings.json";
  // The raw text leaves the JSON object open for moreSettings; the brace comes last. The temporary
  // stream closes with this statement, so the file is complete before the child starts.
  std::ofstream(settings) << R"({"requests_per_second": 100000, "request_burst": 100000)"
                          << (moreSettings.empty() ? "" : ", " + moreSettings) << "}";
  auto child = std::make_unique<ChildServer>(
      binary,
      std::vector<std::string>{"--port", "0", "--data-dir", dataDir.string(), "--settings",
                               settings.string()},
      limits);
  // With port 0 the system picks the port, so it has to be learned from this line.
  const std::string line = child->firstLine();
  std::smatch m;
  const std::regex listening(R"(listening on (http://127\.0\.0\.1:\d+))");
  EXPECT_TRUE(std::regex_match(line, m, listening)) << line;
  base = m.size() > 1 ? m[1].str() : "";
  return child;
}

}  // namespace qv::server::testing
