#pragma once

#include <string>
#include <vector>

#include "engine/gfx/image.h"

namespace qv::art {

// One picture of the kit before it becomes a sprite: its frames side by side and its origin.
struct Picture {
  std::string name;
  Image strip;
  int frames = 1;
  double originX = 0;
  double originY = 0;
};

using PictureList = std::vector<Picture>;

// Frames of equal size with the origin at their centre.
Picture centred(std::string name, const std::vector<Image>& frames);
// Frames of equal size with the given origin.
Picture anchored(std::string name, const std::vector<Image>& frames, double originX,
                 double originY);
// The picture of that name in the list, or nullptr.
const Picture* findPicture(const PictureList& list, const std::string& name);

}  // namespace qv::art
