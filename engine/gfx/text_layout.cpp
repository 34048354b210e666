/*
 * Splits text into lines of byte ranges with widths in one pass over the characters. build()
 * clears the old result, tracks how far the pen has gone and decides where to break; addLine()
 * then measures the finished range afresh with measureText() and keeps the largest width.
 */
#include "engine/gfx/text_layout.h"

#include <algorithm>

namespace qv {

double measureText(std::string_view text, std::size_t begin, std::size_t end,
                   const FontFace& face) {
  double width = 0;
  // Each glyph overwrites the last value, so what remains is the final glyph's start plus its
  // advance, with no spacing behind it.
  forEachGlyph(text, begin, end, face,
               [&](char32_t c, double pen) { width = pen + face.advance(c); });
  return width;
}

void TextLayout::addLine(std::string_view text, std::size_t begin, std::size_t end,
                         const FontFace& face) {
  const double width = measureText(text, begin, end, face);
  lines_.push_back({begin, end, width});
  width_ = std::max(width_, width);
}

void TextLayout::build(std::string_view text, const FontFace& face, double wrapWidth) {
  lines_.clear();
  width_ = 0;
  if (text.empty()) return;
  constexpr std::size_t kNone = std::string_view::npos;
  const bool wrap = wrapWidth > 0;
  std::size_t lineBegin = 0;
  double pen = 0;  // width of text[lineBegin, pos)
  char32_t previous = 0;
  std::size_t spaceRunBegin = kNone;  // where the line ends when wrapped at the last spaces
  std::size_t afterSpaces = 0;        // where the next line then begins
  double penAfterSpaces = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t next = pos;
    const char32_t c = decodeUtf8(text, next);
    if (c == '\n') {
      addLine(text, lineBegin, pos, face);
      lineBegin = pos = next;
      pen = 0;
      previous = 0;
      spaceRunBegin = kNone;
      continue;
    }
    // previous stays as it was, so the drawn characters on both sides are spaced as neighbours.
    if (!face.draws(c)) {
      pos = next;
      continue;
    }
    const double step = (previous != 0 ? face.between(previous, c) : 0) + face.advance(c);
    // A space may overhang the edge without wrapping. Needing pos > lineBegin puts at least one
    // character on each wrapped line, without which a tiny wrapWidth would loop forever.
    if (wrap && c != ' ' && pos > lineBegin && pen + step > wrapWidth) {
      if (spaceRunBegin != kNone) {
        addLine(text, lineBegin, spaceRunBegin, face);
        lineBegin = afterSpaces;
        pen -= penAfterSpaces;
        if (lineBegin == pos) previous = 0;
      } else {
        addLine(text, lineBegin, pos, face);
        lineBegin = pos;
        pen = 0;
        previous = 0;
      }
      spaceRunBegin = kNone;
      continue;  // the same character again, on the new line
    }
    if (c == ' ') {
      // Only the first space of a run marks the line's end; leading spaces are no break point.
      if (previous != ' ' && pos > lineBegin) spaceRunBegin = pos;
      afterSpaces = next;
      penAfterSpaces = pen + step;
    }
    pen += step;
    previous = c;
    pos = next;
  }
  addLine(text, lineBegin, text.size(), face);
}

}  // namespace qv
