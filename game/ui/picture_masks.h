#pragma once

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
// Crops centred to the mask's size x scale and keeps the picture only as far as the mask
// (stretched to that size) is opaque; origin at the centre. The source is deleted unless built
// in.
qv::SpriteId sprite_mask_spr(qv::SpriteId picture, qv::SpriteId mask, double scale);

// The pixel work of the masks, on pictures in memory.
// Clears every pixel outside the disc of `diameter` centred in the picture.
void keepDisc(qv::Image& picture, double diameter);
// Multiplies each pixel's opacity by the mask's (of the same size; missing pixels clear).
void multiplyAlpha(qv::Image& picture, const qv::Image& mask);

}  // namespace qv::game
