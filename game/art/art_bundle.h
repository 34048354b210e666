#pragma once

#include <cstddef>
#include <functional>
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

// The kit's pictures are painted in groups, one painter each. A group's number fixes its place:
// the kit is its groups' pictures joined in the order of their numbers, whatever order they
// are finished in.
std::size_t Art_groupCount();
// Receives a finished group; what it leaves in the list is let go as soon as it returns.
using ArtGroupTaker = std::function<void(std::size_t group, PictureList& pictures)>;
// Paints every group and hands each to `take` as it is finished, one call at a time, so no
// more than a group per painting thread is held at once; returns the sounds, synthesised
// meanwhile.
std::vector<SoundPcm> Art_paintGroups(const FontFiles& files, const ArtGroupTaker& take);

}  // namespace qv::art
