#pragma once

#include <filesystem>
#include <string>

namespace qv::server {

// The data folder's lock file, held by the one process that may change the folder's data: the
// running server, or an operator command working on a stopped one. The lock goes with the
// object (or with the process, however it ends).
class FolderLock {
 public:
  enum class State { Held, InUse, Failed };

  static FolderLock take(const std::filesystem::path& dataDir);

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

  State state() const { return state_; }
  // Why the lock could not be opened (State::Failed).
  const std::string& error() const { return error_; }

 private:
  FolderLock(State state, int fd, std::string error)
      : state_(state), fd_(fd), error_(std::move(error)) {}

  State state_;
  int fd_;
  std::string error_;
};

}  // namespace qv::server
