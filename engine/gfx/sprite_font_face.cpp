/*
 * Maps the characters of a string, in order, to the frames of a sprite strip, and answers lookups
 * of a character's glyph and width from that map.
 */
#include "engine/gfx/sprite_font_face.h"

#include "engine/gfx/utf8.h"

namespace qv {

SpriteFontFace::SpriteFontFace(std::string_view characters, std::span<const InkSpan> ink,
                               int frameWidth, int frameHeight, bool proportional, int spacing)
    : frameHeight_(frameHeight), spacing_(spacing) {
  int frame = 0;
  // Stops at the shorter of the two lists, so characters without a frame get no glyph.
  for (std::size_t pos = 0; pos < characters.size() && frame < static_cast<int>(ink.size());
       ++frame) {
    const char32_t c = decodeUtf8(characters, pos);
    const InkSpan span = ink[frame];
    SpriteGlyph g{frame, 0, frameWidth};
    // A frame without ink, such as a space, keeps the full frame width.
    if (proportional && span.width > 0) g = {frame, span.left, span.width};
    glyphs_.emplace(c, g);  // a repeated character keeps its first glyph
  }
}

const SpriteGlyph* SpriteFontFace::glyph(char32_t c) const {
  const auto it = glyphs_.find(c);
  return it == glyphs_.end() ? nullptr : &it->second;
}

// A character without a glyph takes no room.
double SpriteFontFace::advance(char32_t c) const {
  const SpriteGlyph* g = glyph(c);
  return g ? g->width : 0;
}

}  // namespace qv
