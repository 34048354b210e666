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

}  // namespace

bool writeFileAtomically(const fs::path& path, std::string_view content) {
  return writeFileAtomically(path, std::span<const std::string_view>(&content, 1), FileSync::Durable);
}

bool writeFileAtomically(const fs::path& path, std::span<const std::string_view> parts, FileSync sync) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // A unique temporary name in the same folder, so the rename stays on one file system.
  std::string temp = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    std::fprintf(stderr, "quorvel: files: cannot create a temporary file in %s: %s\n",
                 folder.c_str(), std::strerror(errno));
    return false;
  }
  bool written = true;
  for (std::size_t i = 0; written && i < parts.size(); ++i) written = writeAll(fd, parts[i]);
  int error = errno;
  if (written && sync == FileSync::Durable && ::fsync(fd) != 0) {
    written = false;
    error = errno;
  }
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && ::rename(temp.c_str(), path.c_str()) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    std::fprintf(stderr, "quorvel: files: cannot write %s: %s\n", path.c_str(),
                 std::strerror(error));
    ::unlink(temp.c_str());
    return false;
  }
  if (sync == FileSync::Durable) syncFolder(folder);
  return true;
}

}  // namespace qv
