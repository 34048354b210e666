#pragma once

#include "engine/gfx/image.h"

namespace qv {

struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const PixelRect&) const = default;
};

// The largest box, across the frame's middle column, of the frame `left` .. `left + width` of
// `strip` in which every pixel is opaque; relative to the frame. Drawn over anything, those
// pixels need no blending. Empty when the middle column has no opaque pixel.
PixelRect solidBox(const Image& strip, int left, int width);

// The part of `solid` (a box of a picture of `fromW` x `fromH` pixels) still solid when the
// picture is scaled to `toW` x `toH` with filtering: scaled, less a pixel's reach of the
// filter on each side.
PixelRect scaledSolidBox(const PixelRect& solid, int fromW, int fromH, int toW, int toH);

}  // namespace qv
