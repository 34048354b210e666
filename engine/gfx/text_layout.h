#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "engine/gfx/font_face.h"
#include "engine/gfx/utf8.h"

namespace qv {

// One laid-out line: bytes [begin, end) of the text and its width in unscaled pixels.
struct TextLine {
  std::size_t begin = 0;
  std::size_t end = 0;
  double width = 0;
};

// Calls `glyph(c, penX)` for every drawn character of `line`, penX being where its glyph starts.
template <class GlyphFn>
void forEachGlyph(std::string_view text, std::size_t begin, std::size_t end,
                  const FontFace& face, GlyphFn&& glyph) {
  double pen = 0;
  char32_t previous = 0;
  for (std::size_t pos = begin; pos < end;) {
    const char32_t c = decodeUtf8(text, pos);
    if (!face.draws(c)) continue;
    if (previous != 0) pen += face.between(previous, c);
    glyph(c, pen);
    pen += face.advance(c);
    previous = c;
  }
}

double measureText(std::string_view text, std::size_t begin, std::size_t end,
                   const FontFace& face);

// Breaks text into lines: at newline characters and, with a wrap width, at spaces; a word
// wider than the wrap width is broken between characters. Spaces at a wrap are dropped.
// The line buffer is kept between calls so steady-state layout does not allocate.
class TextLayout {
 public:
  void build(std::string_view text, const FontFace& face, double wrapWidth);
  std::span<const TextLine> lines() const { return lines_; }
  double width() const { return width_; }

 private:
  void addLine(std::string_view text, std::size_t begin, std::size_t end, const FontFace& face);

  std::vector<TextLine> lines_;
  double width_ = 0;
};

}  // namespace qv
