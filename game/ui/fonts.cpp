/*
 * Builds text styles from the registered fonts; the big style starts as the normal one, so without
 * the bold face it still gets the normal font, enlarged.
 */
#include "game/ui/fonts.h"

namespace qv::game {

TextStyle normalText(const Canvas& canvas, HAlign h, VAlign v) {
  TextStyle style;
  style.font = canvas.findFont(kNormalFontName);
  style.halign = h;
  style.valign = v;
  return style;
}

TextStyle bigText(const Canvas& canvas, HAlign h, VAlign v) {
  TextStyle style = normalText(canvas, h, v);
  FontId bold = canvas.findFont(kBigFontName);
  if (bold != kNoFont) style.font = bold;
  style.xscale = style.yscale = kBigFontScale;
  return style;
}

}  // namespace qv::game
