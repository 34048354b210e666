/*
 * Resamples pictures by area averaging. shrinkPicture picks a centred crop, has coversOf turn each
 * axis into source ranges with weights, then lets averageOver combine one range across and one
 * down for each target pixel. shrinkStrip cuts a strip into separate frame images, runs each
 * through shrinkPicture and pastes it back at its new place.
 */
#include "engine/gfx/picture_shrink.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv {
namespace {

// The source pixels one target pixel covers along one axis, and how much of each.
struct Cover {
  int first = 0;
  std::vector<double> weights;
};

// Target pixels 0..count-1 over the source span [start, start + length).
std::vector<Cover> coversOf(int count, double start, double length, int sourceSize) {
  std::vector<Cover> covers(static_cast<std::size_t>(count));
  // Three source columns over two targets give a step of 1.5: target 0 covers column 0 with weight
  // 1 and column 1 with weight 0.5.
  const double step = length / count;
  for (int i = 0; i < count; ++i) {
    const double from = start + i * step;
    const double to = from + step;
    Cover& cover = covers[static_cast<std::size_t>(i)];
    cover.first = std::clamp(static_cast<int>(std::floor(from)), 0, sourceSize - 1);
    // The end is exclusive, so a span ending at exactly 2.0 stops at pixel 1. The clamp keeps at
    // least one pixel in the range and none outside the source.
    const int last = std::clamp(static_cast<int>(std::ceil(to)) - 1, cover.first, sourceSize - 1);
    for (int s = cover.first; s <= last; ++s) {
      const double inside = std::min(to, s + 1.0) - std::max(from, static_cast<double>(s));
      // Rounding at a clamped edge could make the overlap slightly negative, which must not
      // subtract colour.
      cover.weights.push_back(std::max(inside, 0.0));
    }
  }
  return covers;
}

std::uint8_t toByte(double value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

Colour averageOver(const Image& source, const Cover& across, const Cover& down) {
  double r = 0, g = 0, b = 0, a = 0, area = 0;
  for (std::size_t dy = 0; dy < down.weights.size(); ++dy) {
    const int y = down.first + static_cast<int>(dy);
    for (std::size_t dx = 0; dx < across.weights.size(); ++dx) {
      const double weight = across.weights[dx] * down.weights[dy];
      const Colour c = source.at(across.first + static_cast<int>(dx), y);
      const double alphaWeight = weight * c.a;
      r += c.r * alphaWeight;
      g += c.g * alphaWeight;
      b += c.b * alphaWeight;
      a += alphaWeight;
      area += weight;
    }
  }
  // A fully transparent area has no colour to recover, and dividing by its alpha sum would be a
  // division by zero.
  if (a <= 0 || area <= 0) return {0, 0, 0, 0};
  // Colour is divided by the alpha sum, alpha by the plain area: one opaque and one clear pixel
  // give 255 / 2, rounded to 128.
  return {toByte(r / a), toByte(g / a), toByte(b / a), toByte(a / area)};
}

Image cutOut(const Image& source, int left, int width) {
  Image part(width, source.height());
  for (int y = 0; y < source.height(); ++y)
    std::copy_n(source.data() + static_cast<std::size_t>(y) * source.width() + left, width,
                part.data() + static_cast<std::size_t>(y) * width);
  return part;
}

void pasteIn(Image& target, const Image& part, int left) {
  for (int y = 0; y < part.height(); ++y)
    std::copy_n(part.data() + static_cast<std::size_t>(y) * part.width(), part.width(),
                target.data() + static_cast<std::size_t>(y) * target.width() + left);
}

}  // namespace

Image shrinkPicture(const Image& source, int width, int height) {
  if (source.empty() || width < 1 || height < 1) return {};
  const double sourceW = source.width();
  const double sourceH = source.height();
  const double targetAspect = static_cast<double>(width) / height;
  double cropW = sourceW;
  double cropH = sourceH;
  // A 300x100 source for a square target has aspect 3 against 1, so the crop is 100 wide and
  // starts at column 100.
  if (sourceW / sourceH > targetAspect) {
    cropW = sourceH * targetAspect;
  } else {
    cropH = sourceW / targetAspect;
  }
  const std::vector<Cover> across =
      coversOf(width, (sourceW - cropW) / 2, cropW, source.width());
  const std::vector<Cover> down = coversOf(height, (sourceH - cropH) / 2, cropH, source.height());
  Image result(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      result.set(x, y, averageOver(source, across[static_cast<std::size_t>(x)],
                                   down[static_cast<std::size_t>(y)]));
    }
  }
  return result;
}

Image shrinkStrip(const Image& strip, int frames, double scale) {
  // The frame count is tested before the modulo, which a zero would break.
  if (scale >= 1 || frames <= 0 || strip.empty() || strip.width() % frames != 0) return strip;
  const int frameW = strip.width() / frames;
  // Rounding is per frame, so all frames stay equally wide. The axes round separately: a 3x4 frame
  // at 0.5 becomes 2x2, and shrinkPicture trims the small difference in proportions.
  const int shrunkW = std::max(1, static_cast<int>(std::lround(frameW * scale)));
  const int shrunkH = std::max(1, static_cast<int>(std::lround(strip.height() * scale)));
  // A scale just below 1 can round back to full size, as 10 * 0.99 does, and then there is nothing
  // to resample.
  if (shrunkW >= frameW && shrunkH >= strip.height()) return strip;
  Image result(shrunkW * frames, shrunkH);
  for (int f = 0; f < frames; ++f)
    pasteIn(result, shrinkPicture(cutOut(strip, f * frameW, frameW), shrunkW, shrunkH), f * shrunkW);
  return result;
}

}  // namespace qv
