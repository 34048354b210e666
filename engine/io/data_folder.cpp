/*
 * Maps plain names to files under one root and reads, writes and removes them there. Each
 * operation by name goes through pathOf() first, so a refused name touches nothing on disk.
 * Writing runs through startFile(), which creates the root if needed and hands out an atomic
 * writer; reading opens the target directly and so sees the last committed content.
 */
#include "engine/io/data_folder.h"

#include "engine/io/atomic_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace qv {

namespace fs = std::filesystem;

namespace {

void logFailure(const char* what, const fs::path& path, int error) {
  std::fprintf(stderr, "quorvel: data folder: %s %s: %s\n", what, path.c_str(),
               std::strerror(error));
}

// Only the exact names "." and ".." are special, so "..." and ".hidden" pass. A NUL is refused
// because the system calls would end the name there.
bool isPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

std::optional<std::string> readWhole(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is an ordinary answer and stays silent; other errors are logged.
    if (errno != ENOENT) logFailure("cannot open", path, errno);
    return std::nullopt;
  }
  std::string content;
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    // An interrupted read is tried again; any other error drops what was read so far, so a caller
    // never gets part of a file as if it were whole.
    if (n < 0) {
      if (errno == EINTR) continue;
      logFailure("cannot read", path, errno);
      ::close(fd);
      return std::nullopt;
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return content;
}

}  // namespace

DataFolder::DataFolder(fs::path root) : root_(std::move(root)) {}

fs::path DataFolder::defaultRoot() {
  // Relative values of XDG_DATA_HOME are to be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    return fs::path(xdg) / "quorvel";
  }
  const char* home = std::getenv("HOME");
  // Without a usable HOME the user's entry in the password database is asked; failing that too,
  // the result is a folder relative to the working directory.
  if (!home || home[0] == '\0') {
    if (const passwd* user = ::getpwuid(::getuid())) home = user->pw_dir;
  }
  if (!home || home[0] == '\0') return fs::path("quorvel-data");
  return fs::path(home) / ".local" / "share" / "quorvel";
}

std::optional<fs::path> DataFolder::pathOf(std::string_view name) const {
  if (!isPlainName(name)) {
    std::fprintf(stderr, "quorvel: data folder: refused file name \"%.*s\"\n",
                 static_cast<int>(name.size()), name.data());
    return std::nullopt;
  }
  return root_ / fs::path(std::string(name));
}

bool DataFolder::exists(std::string_view name) const {
  auto path = pathOf(name);
  // With an error code given, a failed lookup yields false instead of throwing.
  std::error_code ec;
  return path && fs::is_regular_file(*path, ec);
}

bool DataFolder::remove(std::string_view name) const {
  auto path = pathOf(name);
  if (!path) return false;
  if (::unlink(path->c_str()) == 0 || errno == ENOENT) return true;
  logFailure("cannot remove", *path, errno);
  return false;
}

std::optional<std::string> DataFolder::readText(std::string_view name) const {
  auto path = pathOf(name);
  if (!path) return std::nullopt;
  return readWhole(*path);
}

bool DataFolder::writeText(std::string_view name, std::string_view content) const {
  return writeParts(name, std::span<const std::string_view>(&content, 1), Sync::Durable);
}

bool DataFolder::writeParts(std::string_view name, std::span<const std::string_view> parts, Sync sync) const {
  std::unique_ptr<AtomicFileWriter> file = startFile(name, sync);
  if (!file) return false;
  // On an early return the writer has already removed its temporary file, and the old file is
  // untouched.
  for (std::string_view part : parts)
    if (!file->write(part)) return false;
  return file->commit();
}

std::unique_ptr<AtomicFileWriter> DataFolder::startFile(std::string_view name, Sync sync) const {
  auto path = pathOf(name);
  if (!path) return nullptr;
  std::error_code ec;
  // The return value is false when the folder already exists, so only ec tells a failure.
  fs::create_directories(root_, ec);
  if (ec) {
    logFailure("cannot create", root_, ec.value());
    return nullptr;
  }
  auto file = std::make_unique<AtomicFileWriter>(*path, sync);
  // The writer has logged its own failure by now, so none is logged here.
  if (!file->ok()) return nullptr;
  return file;
}

}  // namespace qv
