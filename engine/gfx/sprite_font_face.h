#pragma once

#include <span>
#include <string_view>
#include <unordered_map>

#include "engine/gfx/font_face.h"
#include "engine/gfx/ink.h"

namespace qv {

// Where a character's glyph lies in the strip: its frame and the columns drawn.
struct SpriteGlyph {
  int frame = 0;
  int left = 0;
  int width = 0;
};

// A font whose i-th character is frame i of a glyph strip. Proportional glyphs take their
// inked width (a blank frame, such as a space, keeps the whole frame width); monospace glyphs
// take the frame width. `spacing` goes between neighbouring glyphs.
class SpriteFontFace final : public FontFace {
 public:
  SpriteFontFace(std::string_view characters, std::span<const InkSpan> ink, int frameWidth,
                 int frameHeight, bool proportional, int spacing);

  const SpriteGlyph* glyph(char32_t c) const;
  int frameHeight() const { return frameHeight_; }

  bool draws(char32_t c) const override { return glyph(c) != nullptr; }
  double advance(char32_t c) const override;
  double between(char32_t, char32_t) const override { return spacing_; }
  double lineHeight() const override { return frameHeight_; }

 private:
  std::unordered_map<char32_t, SpriteGlyph> glyphs_;
  int frameHeight_;
  int spacing_;
};

}  // namespace qv
