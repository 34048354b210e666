#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/gfx/image.h"

namespace qv {

// The PNG file of `image` (RGBA, 8 bits a channel), in memory; nullopt with a log line for an
// empty image or when the encoder fails.
std::optional<std::string> encodePng(const Image& image);

// Writes `image` as a PNG file at `path` through a temporary file and a rename, so the file is
// always either the old picture or the new one. The folder must exist. False with a log line.
bool savePng(const Image& image, const std::filesystem::path& path);

}  // namespace qv
