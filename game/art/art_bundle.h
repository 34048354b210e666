#pragma once

#include <string>
#include <vector>

#include "game/art/art_picture.h"
#include "game/art/sound_art.h"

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

}  // namespace qv::art
