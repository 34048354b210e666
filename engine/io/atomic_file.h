#pragma once

#include <filesystem>
#include <string_view>

namespace qv {

// Writes `content` to a temporary file beside `path`, syncs it and renames it into place, so
// a crash leaves either the old file whole or the new one whole, never half of one. The folder
// must exist; the file is readable by its owner only. False with a log line on failure, and
// then no temporary file is left behind.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view content);

}  // namespace qv
