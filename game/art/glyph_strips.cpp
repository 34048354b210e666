/*
 * Paints one strip of equal cells for each sprite font in the table. Each font's character string
 * is split into UTF-8 characters, and each character becomes one frame in that order, so the
 * string is also the map from character to frame number.
 */
#include "game/art/glyph_strips.h"

#include <vector>

#include "game/art/art_painters.h"
#include "game/art/paint.h"
#include "game/art/palette.h"

namespace qv::art {
namespace {

TextLook look(int size, Colour colour, Colour outline, int outlineWidth) {
  TextLook l;
  l.size = size;
  l.colour = colour;
  l.outline = outlineWidth;
  l.outlineColour = outline;
  l.shadow = 2;
  return l;
}

// Changing a string renumbers its frames. In the plus font frame 0 is the sign, so digit 7 is
// frame 8; in the bubble font frame 1 is the space.
const std::vector<GlyphFont> kGlyphFonts = {
    {"Font_Spr_number_game", "Spr_glyphs_number_game", "0123456789", 44, 60, look(50, palette::white, palette::ink, 3)},
    {"Font_Spr_number_vsCPU", "Spr_glyphs_number_vsCPU", "0123456789", 56, 76, look(64, palette::feltDark, palette::ivoryLight, 3)},
    {"Font_Spr_number_plus", "Spr_glyphs_number_plus", "+0123456789", 70, 96, look(84, palette::gold, palette::woodDark, 5)},
    {"Font_Spr_bubble", "Spr_glyphs_bubble", "' AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz", 50, 62,
     look(46, palette::white, palette::ink, 4)},
};

}  // namespace

std::span<const GlyphFont> glyphFontTable() { return kGlyphFonts; }

std::vector<std::string> splitCharacters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The first byte tells the length: 0xC3 is below 0xE0, so "é" takes two bytes. The text must
    // be valid UTF-8 for this to hold; a sequence cut off at the end yields just the bytes left.
    std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}


void paintGlyphStrips(PictureList& out, TextRaster& text) {
  for (const GlyphFont& g : kGlyphFonts) {
    std::vector<Image> frames;
    for (const std::string& ch : splitCharacters(g.characters)) {
      Image cell(g.cellWidth, g.cellHeight);
      if (ch == " ") {
        // A proportional font measures a glyph by its inked columns and would take a blank
        // cell whole; two all but transparent pixels give the space a letter's narrow width.
        int half = g.cellWidth / 5;
        // With a cell 50 wide, half is 10 and the marks stand at x 15 and 35, so the space
        // measures 21 columns.
        cell.set(g.cellWidth / 2 - half, g.cellHeight - 1, Colour{0, 0, 0, 1});
        cell.set(g.cellWidth / 2 + half, g.cellHeight - 1, Colour{0, 0, 0, 1});
      } else {
        // The glyph is fitted to the cell before it is centred, so wide letters keep to their own
        // frame.
        blitCentred(cell, fitted(text.text(ch, g.look), g.cellWidth, g.cellHeight), g.cellWidth / 2.0, g.cellHeight / 2.0);
      }
      frames.push_back(cell);
    }
    out.push_back(anchored(g.picture, frames, 0, 0));
  }
}

}  // namespace qv::art
