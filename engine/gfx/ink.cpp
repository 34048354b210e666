/*
 * Finds the horizontal extent of visible pixels in each frame of a strip, scanning inwards from
 * both edges. In a 40-wide strip of 4 frames with ink at columns 12, 15 and 18, the second frame
 * yields left 2 and width 7.
 */
#include "engine/gfx/ink.h"

namespace qv {

namespace {

bool columnInked(const Image& image, int x) {
  for (int y = 0; y < image.height(); ++y) {
    if (image.at(x, y).a != 0) return true;
  }
  return false;
}

InkSpan scanFrame(const Image& strip, int frameLeft, int frameWidth) {
  int first = 0;
  while (first < frameWidth && !columnInked(strip, frameLeft + first)) ++first;
  if (first == frameWidth) return {};
  // Column `first` is known to be inked, so this scan needs no blank case.
  int last = frameWidth - 1;
  while (last > first && !columnInked(strip, frameLeft + last)) --last;
  return {first, last - first + 1};
}

}  // namespace

std::vector<InkSpan> scanInk(const Image& strip, int frames) {
  std::vector<InkSpan> spans;
  if (frames <= 0) return spans;
  const int frameWidth = strip.width() / frames;
  spans.reserve(frames);
  for (int f = 0; f < frames; ++f) spans.push_back(scanFrame(strip, f * frameWidth, frameWidth));
  return spans;
}

}  // namespace qv
