#pragma once

#include <string>
#include <vector>

#include "game/art/art_picture.h"
#include "game/art/sound_art.h"

namespace qv {
class DataFolder;
}

namespace qv::art {

// The font files the kit's letterings, glyph strips and emoji are drawn from.
struct FontFiles {
  std::string regular, bold, emoji;
};

// Everything the kit makes before it is registered: pictures in a fixed order, and sounds.
struct ArtBundle {
  PictureList pictures;
  std::vector<SoundPcm> sounds;
};

// Paints every picture and synthesises every sound (the slow way, some 150 ms).
ArtBundle Art_paintBundle(const FontFiles& files);

// The kit kept in the data folder from an earlier start when it is whole and was made by this
// build from these font files; otherwise painted anew and kept for the next start. A kit that
// cannot be kept (a folder that cannot be written) is still returned, with a log line.
ArtBundle Art_loadOrPaintBundle(const DataFolder& folder, const FontFiles& files);

// The name of the kept kit in the data folder.
inline constexpr const char* kArtCacheFile = "art_kit.cache";

}  // namespace qv::art
