#pragma once

#include <filesystem>
#include <string>

namespace qv::server::testing {

// Stops the PostgreSQL cluster in `folder` (through `script stop folder`) and removes the folder
// once this object goes or this process ends, however it ends: a failed assertion, a crash, a kill
// by the test runner. A detached shell, in a session of its own so that killing the test's process
// group spares it, waits for the end of a pipe that only this process holds.
class ClusterReaper {
 public:
  // Throws std::runtime_error when the shell cannot be started.
  ClusterReaper(const std::string& script, const std::filesystem::path& folder);
  // Stops and removes now, and returns once that is done.
  ~ClusterReaper();
  ClusterReaper(const ClusterReaper&) = delete;
  ClusterReaper& operator=(const ClusterReaper&) = delete;

 private:
  int alive_ = -1;  // closing it, by hand or by the kernel at this process's end, starts the work
  int done_ = -1;   // reads its end once the work is finished
};

}  // namespace qv::server::testing
