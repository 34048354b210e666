#include "game/art/emoji_art.h"

#include <vector>

#include "engine/base/log.h"
#include "game/art/art_painters.h"
#include "game/art/paint.h"
#include "game/art/palette.h"
#include "game/art/text_raster.h"

namespace qv::art {
namespace {

const std::array<const char*, kEmojiCount> kEmoji = {
    "\U0001F600",  // 0 grinning face
    "\U0001F602",  // 1 tears of joy
    "\U0001F609",  // 2 winking
    "\U0001F60E",  // 3 sunglasses
    "\U0001F60D",  // 4 heart eyes
    "\U0001F914",  // 5 thinking
    "\U0001F632",  // 6 astonished
    "\U0001F62D",  // 7 crying
    "\U0001F620",  // 8 angry
    "\U0001F634",  // 9 sleeping
    "\U0001F44D",  // 10 thumbs up
    "\U0001F44F",  // 11 clapping
    "\U0001F525",  // 12 fire
    "\U0001F389",  // 13 party popper
};

// Stands in for an emoji the font cannot give: a plain yellow face.
Image fallbackFace() {
  Image img(kEmojiSize, kEmojiSize);
  Point c{kEmojiSize / 2.0, kEmojiSize / 2.0};
  fill(img, Shape::circle(c, 58), Fill::vertical(palette::gold, 6, palette::goldDark, 122));
  fill(img, Shape::circle({c.x - 20, c.y - 12}, 8).unite(Shape::circle({c.x + 20, c.y - 12}, 8)), Fill::solid(palette::pip));
  fill(img, Shape::circle({c.x, c.y + 6}, 30).outline(7).intersect(Shape::roundRect(0, c.y + 16, kEmojiSize, 60, 0)),
       Fill::solid(palette::pip));
  return img;
}

}  // namespace

const std::array<const char*, kEmojiCount>& emojiCharacters() { return kEmoji; }

void paintEmoji(PictureList& out, TextRaster& text) {
  std::vector<Image> frames;
  int missing = 0;
  for (const char* e : kEmoji) {
    Image img = text.emoji(e, kEmojiSize);
    if (img.empty()) {
      ++missing;
      img = fallbackFace();
    }
    frames.push_back(img);
  }
  if (missing > 0) logLine("art", std::to_string(missing) + " chat emoji drawn as plain faces: the emoji font gave none");
  out.push_back(centred("Spr_emoji", frames));
}

}  // namespace qv::art
