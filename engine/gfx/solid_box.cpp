#include "engine/gfx/solid_box.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv {

namespace {

struct Run {
  int left = 0;
  int right = 0;  // one past the last
  bool empty() const { return right <= left; }
};

// The opaque run of row `y` that holds column `middle`.
Run runThrough(const Image& strip, int left, int width, int y, int middle) {
  const auto opaque = [&](int x) { return strip.at(left + x, y).a == 255; };
  if (!opaque(middle)) return {};
  Run run{middle, middle + 1};
  while (run.left > 0 && opaque(run.left - 1)) --run.left;
  while (run.right < width && opaque(run.right)) ++run.right;
  return run;
}

}  // namespace

PixelRect solidBox(const Image& strip, int left, int width) {
  const int height = strip.height();
  if (width <= 0 || height <= 0 || left < 0 || left + width > strip.width()) return {};
  const int middle = width / 2;
  std::vector<Run> runs(height);
  for (int y = 0; y < height; ++y) runs[y] = runThrough(strip, left, width, y, middle);
  // Every band of rows whose runs all hold the middle column, as wide as its narrowest row.
  PixelRect best;
  for (int top = 0; top < height; ++top) {
    Run common = runs[top];
    for (int bottom = top; bottom < height && !common.empty(); ++bottom) {
      common = {std::max(common.left, runs[bottom].left), std::min(common.right, runs[bottom].right)};
      if (common.empty()) break;
      const int w = common.right - common.left, h = bottom - top + 1;
      if (w * h > best.w * best.h) best = {common.left, top, w, h};
    }
  }
  return best;
}

PixelRect scaledSolidBox(const PixelRect& solid, int fromW, int fromH, int toW, int toH) {
  if (solid.empty() || fromW <= 0 || fromH <= 0 || toW <= 0 || toH <= 0) return {};
  const double sx = static_cast<double>(toW) / fromW, sy = static_cast<double>(toH) / fromH;
  // A filtered pixel takes from source pixels up to one source pixel (or one target pixel,
  // enlarged) away; the edges of the whole picture take nothing from beyond it.
  const double reachX = std::max(1.0, sx) + 1, reachY = std::max(1.0, sy) + 1;
  const int x0 = solid.x == 0 ? 0 : static_cast<int>(std::ceil(solid.x * sx + reachX));
  const int y0 = solid.y == 0 ? 0 : static_cast<int>(std::ceil(solid.y * sy + reachY));
  const int x1 = solid.x + solid.w == fromW ? toW : static_cast<int>(std::floor((solid.x + solid.w) * sx - reachX));
  const int y1 = solid.y + solid.h == fromH ? toH : static_cast<int>(std::floor((solid.y + solid.h) * sy - reachY));
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace qv
