#pragma once

#include <map>
#include <string>

#include "engine/gfx/canvas.h"
#include "engine/gfx/image.h"

namespace qv::game {

// How a picture of srcW x srcH is drawn to cover a w x h frame: at `scale`, with `cutX` and
// `cutY` (in scaled pixels) cut from its left and top. Alignment 0 cuts from the left / top,
// 1 half from each side, 2 from the right / bottom.
struct CropPlan {
  double scale = 1;
  double drawW = 0;
  double drawH = 0;
  double cutX = 0;
  double cutY = 0;
  bool stretched = false;  // same proportions: stretched, nothing cut
};
CropPlan cropPlan(double srcW, double srcH, double w, double h, int alignH, int alignV);

// True when the picture belongs to the program's art (registered at start) rather than being
// loaded or made at run time; only the others may be deleted.
bool isSpriteNative(qv::SpriteId picture);

// A new w x h picture, origin at its centre, covering it with `picture` (see cropPlan).
// The source is deleted unless built in. kNoSprite (with a log line) when it cannot be made.
qv::SpriteId sprite_mask_crop(qv::SpriteId picture, int w, int h, int alignH, int alignV);
// Crops centred to w x h and keeps only the disc of diameter w in its middle; the new picture
// has the given origin. The source is deleted unless built in.
qv::SpriteId sprite_mask_circle(qv::SpriteId picture, int w, int h, double originX,
                                double originY);
// Crops centred to the mask's size x scale and keeps the picture where the mask is opaque;
// origin at the centre. The mask's pixels come from the mask registry below; a mask without
// one there is taken as fully opaque (one log line). The source is deleted unless built in.
qv::SpriteId sprite_mask_spr(qv::SpriteId picture, qv::SpriteId mask, double scale);

// The canvas cannot read a picture's pixels back, so the art kit hands the pictures it means
// as masks to this per-game registry as well, by picture name.
struct MaskImages {
  std::map<std::string, qv::Image> byName;
};
void registerMaskImage(const std::string& pictureName, qv::Image image);

}  // namespace qv::game
