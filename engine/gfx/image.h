#pragma once

#include <cstdint>
#include <vector>

#include "engine/gfx/colour.h"

namespace qv {

// A picture in memory (straight, non-premultiplied RGBA), from which sprites are made.
// The art kit paints into these at start; backends upload them.
class Image {
 public:
  Image() = default;
  Image(int width, int height, Colour fill = {0, 0, 0, 0})
      : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
        pixels_(static_cast<std::size_t>(width_) * height_, fill) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_.empty(); }

  // Out-of-range reads give a transparent pixel and writes are ignored, so painting code
  // need not clip.
  Colour at(int x, int y) const {
    return inside(x, y) ? pixels_[index(x, y)] : Colour{0, 0, 0, 0};
  }
  void set(int x, int y, Colour c) {
    if (inside(x, y)) pixels_[index(x, y)] = c;
  }
  const Colour* data() const { return pixels_.data(); }
  Colour* data() { return pixels_.data(); }

 private:
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

  int width_ = 0;
  int height_ = 0;
  std::vector<Colour> pixels_;
};

}  // namespace qv
