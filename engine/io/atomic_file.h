#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace qv {

// Writes `content` to a temporary file beside `path`, syncs it and renames it into place, so
// a crash leaves either the old file whole or the new one whole, never half of one. The folder
// must exist; the file is readable by its owner only. False with a log line on failure, and
// then no temporary file is left behind.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view content);

// How far a write goes before it counts as done. A cache, which can always be made again and
// is checked when read, need not wait for the disk: after a crash it is the old file, the new
// one, or one that its reader refuses.
enum class FileSync { Durable, CacheOnly };
// The same for content that lies in several pieces, written in order and never joined.
bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::string_view> parts,
                         FileSync sync);

// The same for content made a piece at a time, so no more than a piece need be held: pieces go
// to the temporary file as they come, and commit() renames it into place. A writer let go
// without a commit, or whose writing failed, removes its temporary file and leaves the old file
// as it was. Every failure is logged once; after one, the writer takes nothing more.
class AtomicFileWriter {
 public:
  AtomicFileWriter(std::filesystem::path path, FileSync sync);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // False once anything has failed.
  bool ok() const { return fd_ >= 0; }
  bool write(std::string_view bytes);
  // True once the file is in place.
  bool commit();

 private:
  void fail(int error);

  std::filesystem::path path_;
  std::string temp_;
  FileSync sync_;
  int fd_ = -1;
};

}  // namespace qv
