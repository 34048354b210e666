#pragma once

#include <string>

#include "engine/gfx/colour.h"
#include "engine/gfx/image.h"
#include "engine/gfx/ttf_raster.h"

namespace qv::art {

struct TextLook {
  bool bold = true;
  int size = 48;  // pixel size of the font
  Colour colour = colours::white;
  int outline = 0;  // outline thickness in pixels; 0 draws none
  Colour outlineColour = colours::black;
  int shadow = 0;  // drop shadow offset in pixels; 0 draws none
};

// Renders text and colour emoji into Images. Game code never draws text into pictures by
// itself: this is the one place that asks the engine's rasteriser for glyph pixels, so the
// letterings, glyph strips and emoji of the art kit share one font cache while the kit is
// painted. Painters on several threads each use their own.
class TextRaster {
 public:
  TextRaster(std::string regularFont, std::string boldFont, std::string emojiFont);
  ~TextRaster();
  TextRaster(const TextRaster&) = delete;
  TextRaster& operator=(const TextRaster&) = delete;

  bool ready() const { return raster_.ready(); }
  // The text on one line, tight to the font's line height (empty on failure, logged once).
  Image text(const std::string& utf8, const TextLook& look);
  // The largest size up to `look.size` at which the text fits in maxWidth x maxHeight
  // (outline and shadow included).
  int fittingSize(const std::string& utf8, const TextLook& look, int maxWidth, int maxHeight);
  // One emoji (UTF-8) as a square picture of `size` pixels; empty when the font lacks it.
  Image emoji(const std::string& utf8, int size);

 private:
  std::string regular_;
  std::string bold_;
  std::string emojiFont_;
  TtfRaster raster_;
};

}  // namespace qv::art
