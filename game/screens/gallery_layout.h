#pragma once

#include <string>
#include <vector>

#include "engine/gfx/canvas.h"
#include "game/art/art_catalog.h"

namespace qv::game {

// One picture frame placed on a gallery page (top-left corner and scale), with the picture
// drawn under it when it is a tile face, and its label ("" for later frames of a picture).
struct GalleryCell {
  SpriteId sprite = kNoSprite;
  int frame = 0;
  SpriteId under = kNoSprite;
  double x = 0;
  double y = 0;
  double scale = 1;
  double width = 0;  // drawn size
  double height = 0;
  double slot = 0;  // room taken along the row: the picture or its label, the wider
  std::string label;
};

struct GalleryPicturePage {
  std::string title;
  std::vector<GalleryCell> cells;
};

struct GalleryArea {
  double left = 24;
  double top = 130;
  double right = 696;
  double bottom = 1250;
  double gap = 12;
  double labelHeight = 22;
  FontId labelFont = kNoFont;  // measured so labels do not run into each other
  double labelScale = 0.8;
};

// Lays the pictures of one group out in rows, adding pages when one is full. Pictures the
// canvas does not know are skipped.
std::vector<GalleryPicturePage> layoutGroup(const Canvas& canvas, art::ArtGroup group,
                                            const GalleryArea& area = {});

}  // namespace qv::game
