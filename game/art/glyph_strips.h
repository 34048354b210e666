#pragma once

#include <span>
#include <string>
#include <vector>

#include "game/art/text_raster.h"

namespace qv::art {

// A sprite font of the kit: the glyph strip picture and the font made from it.
struct GlyphFont {
  std::string font;        // registered font name
  std::string picture;     // registered glyph strip
  std::string characters;  // frame i is the glyph of the i-th character (UTF-8)
  int cellWidth = 0;
  int cellHeight = 0;
  TextLook look;
};

std::span<const GlyphFont> glyphFontTable();
// The UTF-8 characters of a text, one by one.
std::vector<std::string> splitCharacters(const std::string& text);

}  // namespace qv::art
