/*
 * Holds an exclusive flock on the lock file for as long as one object owns its descriptor. Closing
 * that descriptor, in the destructor, on move assignment or at process end, gives the lock up. The
 * file stays on disk afterwards, so its presence alone says nothing.
 */
#include "server/core/folder_lock.h"

#include "server/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace qv::server {

FolderLock FolderLock::take(const std::filesystem::path& dataDir) {
  const auto file = dataDir / kLockFile;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return FolderLock(State::Failed, -1, file.string() + ": " + std::strerror(errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return FolderLock(State::Held, fd, "");
  // Read before close(), which may overwrite errno.
  const int why = errno;
  ::close(fd);
  if (why == EWOULDBLOCK) return FolderLock(State::InUse, -1, "");
  return FolderLock(State::Failed, -1, file.string() + ": " + std::strerror(why));
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : state_(other.state_), fd_(std::exchange(other.fd_, -1)), error_(std::move(other.error_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    state_ = other.state_;
    // The source keeps -1, so its destructor cannot close the descriptor taken over here.
    fd_ = std::exchange(other.fd_, -1);
    error_ = std::move(other.error_);
  }
  return *this;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace qv::server
