#pragma once

#include "engine/gfx/image.h"

namespace qv {

// `source` made `width` x `height` pixels. Where the proportions differ, the centre of the
// source is cut out in the target's proportions first (a square target takes the middle
// square of a portrait photo), so nothing is squashed. Each target pixel is the average of the
// source area it covers, weighted by how much of each source pixel falls inside, with colours
// weighted by their alpha so that transparent pixels do not darken the edges. An empty source
// or a size below 1 gives an empty image.
Image shrinkPicture(const Image& source, int width, int height);

// A strip of `frames` side-by-side frames with each frame shrunk to `scale` of its size (at least
// one pixel), frame by frame so that no frame's edge takes colour from its neighbour. A scale of
// 1 or more, or a strip that does not divide into the frames, gives the strip as it is.
Image shrinkStrip(const Image& strip, int frames, double scale);

}  // namespace qv
