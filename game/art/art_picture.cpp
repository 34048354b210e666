/*
 * Packs a list of frames into one Picture; centred works out the origin and leaves the rest to
 * anchored.
 */
#include "game/art/art_picture.h"

#include "game/art/paint.h"

namespace qv::art {

Picture centred(std::string name, const std::vector<Image>& frames) {
  // Half the first frame's size, so 20.5 for a width of 41. An empty list gives 0, since front()
  // needs an element.
  double ox = frames.empty() ? 0 : frames.front().width() / 2.0;
  double oy = frames.empty() ? 0 : frames.front().height() / 2.0;
  return anchored(std::move(name), frames, ox, oy);
}

Picture anchored(std::string name, const std::vector<Image>& frames, double originX,
                 double originY) {
  Picture p;
  p.name = std::move(name);
  p.strip = strip(frames);
  p.frames = static_cast<int>(frames.size());
  p.originX = originX;
  p.originY = originY;
  return p;
}

const Picture* findPicture(const PictureList& list, const std::string& name) {
  // The first match wins, and the pointer lasts only until the list grows.
  for (const Picture& p : list)
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace qv::art
