/*
 * Reads whole files and replaces them so that a crash leaves the old content or the new, not a
 * mixture. A write goes to a temporary file, is synced, renamed over the target, and then the
 * folder is synced. The secret file helper combines reading and writing so that a value made once
 * is found again later.
 */
#include "server/core/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace qv::server {
namespace {

bool writeAll(int fd, const std::string& content) {
  std::size_t done = 0;
  while (done < content.size()) {
    // write may take fewer bytes than asked, so the loop carries on from where it stopped.
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return s.str();
}

Status writeFileDurably(const std::filesystem::path& path, const std::string& content) {
  // Reads errno when called, so it has to run before close or unlink can overwrite it.
  const auto failed = [&] {
    return failure("cannot write " + path.string() + ": " + std::strerror(errno));
  };
  // The temporary file sits beside the target because rename cannot cross file systems.
  const std::filesystem::path temp = path.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return failed();
  const bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
  Status status = ok ? Status() : failed();
  ::close(fd);
  if (status && ::rename(temp.c_str(), path.c_str()) != 0) status = failed();
  if (!status) {
    ::unlink(temp.c_str());
    return status;
  }
  // A bare file name has an empty parent path, which open would not accept.
  syncFolder(path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path());
  return {};
}

Result<std::string> readOrCreateSecretFile(const std::filesystem::path& path,
                                           const std::function<Result<std::string>()>& make) {
  if (auto existing = readWholeFile(path)) return std::move(*existing);
  Result<std::string> fresh = make();
  if (!fresh) return fresh;
  // The value is returned only once it is stored, so a caller does not start using a secret that a
  // restart would lose.
  if (Status written = writeFileDurably(path, *fresh); !written) return written.failed();
  return fresh;
}

}  // namespace qv::server
