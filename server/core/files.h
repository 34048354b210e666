#pragma once

#include "server/core/result.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace qv::server {

std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// Writes a temporary file, flushes it to disk and renames it over `path`, so a crash leaves
// either the old or the new content. Files are created readable by the owner only.
Status writeFileDurably(const std::filesystem::path& path, const std::string& content);

// The content of a file that holds a secret; when missing, `make` creates it and it is stored.
// Fails when the file can be neither read nor created.
Result<std::string> readOrCreateSecretFile(const std::filesystem::path& path,
                                           const std::function<Result<std::string>()>& make);

}  // namespace qv::server
