#pragma once

#include <filesystem>
#include <span>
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

}  // namespace qv
