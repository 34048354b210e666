/*
 * Turns strings into pictures by layering glyph images from the engine's rasteriser. text stacks
 * shadow, outline and body, fittingSize predicts the size at which that stack fits a box, and
 * emoji crops and rescales a bitmap glyph.
 */
#include "game/art/text_raster.h"

#include <algorithm>

#include "game/art/paint.h"

namespace qv::art {
namespace {

// The emoji font holds one bitmap strike; this size selects it.
constexpr int kEmojiStrike = 109;

}  // namespace

TextRaster::TextRaster(std::string regularFont, std::string boldFont, std::string emojiFont)
    : regular_(std::move(regularFont)), bold_(std::move(boldFont)), emojiFont_(std::move(emojiFont)) {}

TextRaster::~TextRaster() = default;

Image TextRaster::text(const std::string& utf8, const TextLook& look) {
  const std::string& path = look.bold ? bold_ : regular_;
  int o = std::max(look.outline, 0);
  int s = std::max(look.shadow, 0);
  Image body = raster_.line(utf8, path, look.size, 0, look.colour);
  Image ring;
  if (o > 0 && !body.empty()) ring = raster_.line(utf8, path, look.size, o, look.outlineColour);
  if (body.empty()) return body;
  // Room for the outline on both sides and the shadow on one: outline 7 and shadow 4 add 18 px
  // each way.
  Image out(body.width() + 2 * o + s, body.height() + 2 * o + s);
  if (!ring.empty()) {
    // The shadow is cast from the ring when there is one, since the ring is the outermost shape.
    if (s > 0) blit(out, tinted(ring, Colour{0, 0, 0, 150}), s, s);
    blit(out, ring, 0, 0);
  } else if (s > 0) {
    blit(out, tinted(body, Colour{0, 0, 0, 150}), s + o, s + o);
  }
  // The body goes last, shifted by the outline so that it sits centred in the ring.
  blit(out, body, o, o);
  return out;
}

int TextRaster::fittingSize(const std::string& utf8, const TextLook& look, int maxWidth, int maxHeight) {
  std::optional<TextExtent> extent = raster_.measure(utf8, look.bold ? bold_ : regular_, look.size);
  // Without a usable measurement the requested size is returned unchanged.
  if (!extent || extent->width <= 0 || extent->height <= 0) return look.size;
  const int w = extent->width, h = extent->height;
  int extra = 2 * std::max(look.outline, 0) + std::max(look.shadow, 0);
  // Outline and shadow keep their thickness, so they come off the box before scaling. At size 48,
  // a 200 px wide text with 6 px extra in 156 px gives 150 / 200, hence size 36 if the height
  // allows.
  double scale = std::min(1.0, std::min(static_cast<double>(maxWidth - extra) / w,
                                        static_cast<double>(maxHeight - extra) / h));
  return std::max(8, static_cast<int>(look.size * scale));
}

Image TextRaster::emoji(const std::string& utf8, int size) {
  Image glyph = raster_.line(utf8, emojiFont_, kEmojiStrike, 0, colours::white);
  if (glyph.empty()) return glyph;
  PixelBox ink = inkBox(glyph, 0);
  if (ink.empty()) return Image();
  // The longer side of the ink sets the square and the shorter is centred: ink of 100 x 80 starts
  // 10 px down.
  int side = std::max(ink.right - ink.left + 1, ink.bottom - ink.top + 1);
  Image square(side, side);
  for (int y = ink.top; y <= ink.bottom; ++y)
    for (int x = ink.left; x <= ink.right; ++x)
      square.set(x - ink.left + (side - (ink.right - ink.left + 1)) / 2,
                 y - ink.top + (side - (ink.bottom - ink.top + 1)) / 2, glyph.at(x, y));
  return resized(square, size, size);
}

}  // namespace qv::art
