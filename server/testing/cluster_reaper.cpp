/*
 * Ties the cleanup of a cluster to the life of this process through two pipes and a detached
 * shell. The constructor keeps the write end of one pipe, whose closing wakes the shell, and the
 * read end of the other, which ends when the shell has finished. The destructor closes the first
 * and then blocks on the second, so the folder's removal has been attempted by the time it
 * returns.
 */
#include "server/testing/cluster_reaper.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace qv::server::testing {

namespace {

// The outer shell starts the waiting one in the background and ends at once, so the waiting one
// belongs to no test process's tree. Without job control a background list reads /dev/null, so the
// pipe is handed on as descriptor 3.
constexpr const char* kWaitThenReap =
    "exec 3<&0\n"
    "( cat <&3 >/dev/null; exec 3<&-; \"$1\" stop \"$2\" >/dev/null 2>&1; rm -rf -- \"$2\" ) &\n";

struct Pipe {
  int read = -1;
  int write = -1;
};

// Close-on-exec keeps programs started later from inheriting an end, which would hold the pipe
// open after this process is gone. The dup2 copies made for the shell do not carry the flag.
Pipe makePipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("cluster reaper: pipe: ") + std::strerror(errno));
  }
  return {fds[0], fds[1]};
}

}  // namespace

ClusterReaper::ClusterReaper(const std::string& script, const std::filesystem::path& folder) {
  const Pipe alive = makePipe();
  const Pipe done = makePipe();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, alive.read, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, done.write, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

  std::string shell = "/bin/sh";
  std::string dashC = "-c";
  std::string program = kWaitThenReap;
  std::string name = "qv-cluster-reaper";
  std::string scriptArg = script;
  std::string folderArg = folder.string();
  // After -c and the program text, the next word becomes $0, so the script is $1 and the folder
  // $2.
  std::vector<char*> argv{shell.data(),     dashC.data(),     program.data(),
                          name.data(),      scriptArg.data(), folderArg.data(),
                          nullptr};
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, shell.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // Both ends now belong to the shell. A copy of done.write kept here would leave the destructor's
  // read waiting for ever.
  close(alive.read);
  close(done.write);
  if (failed != 0) {
    close(alive.write);
    close(done.read);
    throw std::runtime_error(std::string("cluster reaper: cannot start /bin/sh: ") +
                             std::strerror(failed));
  }
  // This reaps the outer shell, which ends at once; the background one keeps running.
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  alive_ = alive.write;
  done_ = done.read;
}

ClusterReaper::~ClusterReaper() {
  // This must come before the read, because the shell starts its work on this close. It never
  // writes to done_, so the loop ends when its exit closes the last write end and read returns 0.
  close(alive_);
  char byte;
  for (;;) {
    const ssize_t n = read(done_, &byte, 1);
    if (n > 0 || (n < 0 && errno == EINTR)) continue;
    break;
  }
  close(done_);
}

}  // namespace qv::server::testing
