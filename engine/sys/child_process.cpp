/*
 * Starts a program with posix_spawnp, gathers its standard output through a pipe and collects its
 * exit status without holding up the caller. start() prepares the pipe, file actions and signals,
 * then hands the pid and the read end to a new ChildProcess, which poll() services on each call. A
 * set exitStatus_ means there is nothing left to wait for; until then the destructor and detach()
 * pass the wait to a thread of its own.
 */
#include "engine/sys/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/base/log.h"

extern char** environ;

namespace qv {
namespace {

// Takes the pid by value, since the ChildProcess may be gone while the thread still waits. Without
// the wait the ended child would stay a zombie.
void reapInBackground(pid_t child) {
  std::thread([child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

// The file actions: standard input from /dev/null, standard error there too when quiet,
// standard output into `writeEnd` when kept.
bool prepareFiles(posix_spawn_file_actions_t& files, bool quiet, int writeEnd, int readEnd) {
  if (posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0) != 0)
    return false;
  if (quiet &&
      posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0) != 0)
    return false;
  if (writeEnd < 0) return true;
  // The actions run in the child in this order: the duplicate must exist before the original
  // descriptors are closed.
  return posix_spawn_file_actions_adddup2(&files, writeEnd, STDOUT_FILENO) == 0 &&
         posix_spawn_file_actions_addclose(&files, readEnd) == 0 &&
         posix_spawn_file_actions_addclose(&files, writeEnd) == 0;
}

// The program starts with nothing blocked and SIGPIPE at its default, whatever the game has set.
void prepareSignals(posix_spawnattr_t& attributes) {
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // The mask and the default set take effect only when these flags name them.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::start(const std::vector<std::string>& argv,
                                                  Options options, const char* area) {
  if (argv.empty() || argv.front().empty()) {
    logLine(area, "no program to start");
    return nullptr;
  }
  int pipeFds[2] = {-1, -1};
  // Close-on-exec keeps both ends out of other programs started meanwhile; a stray copy of the
  // write end would hold back the end of file.
  if (options.keepOutput && ::pipe2(pipeFds, O_CLOEXEC) != 0) {
    logLine(area, std::string("cannot make a pipe: ") + std::strerror(errno));
    return nullptr;
  }
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  prepareSignals(attributes);
  pid_t pid = -1;
  int error = prepareFiles(files, options.quiet, pipeFds[1], pipeFds[0]) ? 0 : ENOMEM;
  if (error == 0)
    error = posix_spawnp(&pid, args[0], &files, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  // While the parent held a write end, read() would never report the end of the output.
  if (pipeFds[1] >= 0) ::close(pipeFds[1]);
  if (error != 0) {
    if (pipeFds[0] >= 0) ::close(pipeFds[0]);
    logLine(area, "cannot start " + argv.front() + ": " + std::strerror(error));
    return nullptr;
  }
  if (pipeFds[0] >= 0) ::fcntl(pipeFds[0], F_SETFL, ::fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
  return std::unique_ptr<ChildProcess>(new ChildProcess(pid, pipeFds[0]));
}

ChildProcess::~ChildProcess() {
  closeOutput();
  if (pid_ > 0 && !exitStatus_) {
    ::kill(pid_, SIGTERM);
    reapInBackground(pid_);
  }
}

void ChildProcess::detach() {
  closeOutput();
  if (pid_ > 0 && !exitStatus_) reapInBackground(pid_);
  // With no pid, a later poll() returns false and the destructor sends no signal.
  pid_ = -1;
}

void ChildProcess::closeOutput() {
  if (outputFd_ >= 0) ::close(outputFd_);
  outputFd_ = -1;
}

void ChildProcess::readOutput() {
  char buffer[4096];
  while (outputFd_ >= 0) {
    const ssize_t n = ::read(outputFd_, buffer, sizeof buffer);
    if (n > 0) {
      // Never underflows, because output_ grows by at most the room left: with 65000 bytes kept, a
      // read of 4096 adds 536. At zero room the loop still reads, so the program does not stall on
      // a full pipe.
      const std::size_t room = kMaxOutput - output_.size();
      output_.append(buffer, std::min(room, static_cast<std::size_t>(n)));
    } else if (n == 0) {
      closeOutput();
    } else if (errno != EINTR) {
      return;  // nothing more for now (EAGAIN), or a broken pipe that the end will show
    }
  }
}

bool ChildProcess::poll() {
  if (exitStatus_) return true;
  if (pid_ <= 0) return false;
  readOutput();
  int status = 0;
  pid_t ended = ::waitpid(pid_, &status, WNOHANG);
  if (ended == 0 || (ended < 0 && errno == EINTR)) return false;
  if (ended < 0) {
    exitStatus_ = 255;  // reaped elsewhere: nothing more can be known about it
  } else {
    // An exit with 3 gives 3; an end by SIGTERM, signal 15, gives 143.
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  readOutput();  // what it wrote just before it ended
  closeOutput();
  return true;
}

}  // namespace qv
