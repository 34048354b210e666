#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/io/atomic_file.h"

namespace qv {

// The folder that holds every local file of one player. Names are plain file names inside
// it; a name that would leave the folder (absolute, "..", separators) is refused.
class DataFolder {
 public:
  explicit DataFolder(std::filesystem::path root);

  // $XDG_DATA_HOME/quorvel, or ~/.local/share/quorvel.
  static std::filesystem::path defaultRoot();

  const std::filesystem::path& root() const { return root_; }
  // The full path of a file name, or nullopt when the name is not acceptable.
  std::optional<std::filesystem::path> pathOf(std::string_view name) const;

  bool exists(std::string_view name) const;
  // True once the file is gone; a file that was not there counts as removed.
  bool remove(std::string_view name) const;
  // nullopt when missing or unreadable (the latter with a log line). Any bytes, not only text.
  std::optional<std::string> readText(std::string_view name) const;
  // Writes a temporary file and renames it into place, so a crash leaves the old file whole.
  // Creates the folder on first use; files are readable by their owner only.
  bool writeText(std::string_view name, std::string_view content) const;

  // Like writeText, for content that lies in several pieces (written in order, never joined);
  // a cache may skip waiting for the disk (see FileSync).
  using Sync = FileSync;
  bool writeParts(std::string_view name, std::span<const std::string_view> parts, Sync sync) const;
  // A file written a piece at a time and put in place by its commit(); nullptr (with a log
  // line) when the name is not acceptable or no file can be started in the folder.
  std::unique_ptr<AtomicFileWriter> startFile(std::string_view name, Sync sync) const;

 private:
  std::filesystem::path root_;
};

}  // namespace qv
