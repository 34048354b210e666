#pragma once

#include <vector>

#include "engine/gfx/image.h"

namespace qv {

// The inked columns of one frame: the first column with any non-transparent pixel and the
// count up to the last such column; width 0 for a blank frame.
struct InkSpan {
  int left = 0;
  int width = 0;
};

// One span per frame of a strip of `frames` frames of width strip.width() / frames.
std::vector<InkSpan> scanInk(const Image& strip, int frames);

}  // namespace qv
