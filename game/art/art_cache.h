#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/art/art_bundle.h"

// The art kit kept on disk between starts, so a start reads it back instead of painting it.
// The file is a checked record: a damaged, cut or grown file reads as missing.
namespace qv::art {

// What the painted kit depends on beyond its own code: the kit's version, the scale it is
// painted at, the program that paints it (a new build may paint differently) and the font
// files (another file, or the same one changed). A kept kit of another key is stale.
std::string ArtCache_key(const FontFiles& files);

// The kit in the file when it is whole and has this key; nullopt (with a log line saying why,
// except for a missing file) otherwise.
std::optional<ArtBundle> ArtCache_read(const std::filesystem::path& path, const std::string& key);

// The record of the kit under this key, ready to be written.
std::string ArtCache_record(const ArtBundle& bundle, const std::string& key);

}  // namespace qv::art
