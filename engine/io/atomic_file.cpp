/*
 * Replaces a file by filling a temporary one beside it and renaming that over the target. The
 * writer's state hangs on its descriptor: while it is non-negative there is a temporary file to
 * clean up, and -1 means the writer has failed or been through commit(). The one-call functions
 * drive the same class: construct, write the parts in order, commit.
 */
#include "engine/io/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace qv {

namespace fs = std::filesystem;

namespace {

// One write() may take less than asked: of 10 bytes it may take 4, and the loop goes on with the
// other 6. Empty content succeeds without a call.
bool writeAll(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Makes the rename itself durable; a folder that cannot be synced is no reason to fail.
void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

fs::path folderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

}  // namespace

AtomicFileWriter::AtomicFileWriter(fs::path path, FileSync sync) : path_(std::move(path)), sync_(sync) {
  // A unique temporary name in the same folder, so the rename stays on one file system.
  temp_ = (folderOf(path_) / ("." + path_.filename().string() + ".tmp-XXXXXX")).string();
  // mkstemp overwrites the X's inside temp_, so temp_ holds the real name afterwards, for the
  // rename and the unlink.
  fd_ = ::mkstemp(temp_.data());
  if (fd_ < 0) {
    std::fprintf(stderr, "quorvel: files: cannot create a temporary file in %s: %s\n",
                 folderOf(path_).c_str(), std::strerror(errno));
    temp_.clear();
  }
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temp_.c_str());
}

// The error comes in as an argument because the calls below may change errno. Setting fd_ to -1
// keeps the destructor from closing and unlinking again.
void AtomicFileWriter::fail(int error) {
  std::fprintf(stderr, "quorvel: files: cannot write %s: %s\n", path_.c_str(), std::strerror(error));
  ::close(fd_);
  ::unlink(temp_.c_str());
  fd_ = -1;
}

bool AtomicFileWriter::write(std::string_view bytes) {
  if (fd_ < 0) return false;
  if (!writeAll(fd_, bytes)) fail(errno);
  return ok();
}

bool AtomicFileWriter::commit() {
  if (fd_ < 0) return false;
  // The content must reach the disk before the rename does, or a crash could leave the new name on
  // a file without its bytes.
  if (sync_ == FileSync::Durable && ::fsync(fd_) != 0) {
    fail(errno);
    return false;
  }
  const int fd = fd_;
  // Given up before close(), so the destructor never closes this descriptor a second time,
  // whatever happens next.
  fd_ = -1;
  if (::close(fd) != 0 || ::rename(temp_.c_str(), path_.c_str()) != 0) {
    // Kept before logging and unlinking, which may overwrite errno.
    const int error = errno;
    std::fprintf(stderr, "quorvel: files: cannot write %s: %s\n", path_.c_str(), std::strerror(error));
    ::unlink(temp_.c_str());
    return false;
  }
  if (sync_ == FileSync::Durable) syncFolder(folderOf(path_));
  return true;
}

bool writeFileAtomically(const fs::path& path, std::string_view content) {
  return writeFileAtomically(path, std::span<const std::string_view>(&content, 1), FileSync::Durable);
}

bool writeFileAtomically(const fs::path& path, std::span<const std::string_view> parts, FileSync sync) {
  AtomicFileWriter file(path, sync);
  for (std::string_view part : parts)
    if (!file.write(part)) return false;
  return file.commit();
}

}  // namespace qv
