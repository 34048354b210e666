#pragma once
// Numbers drawn in a glyph-strip font (scores, totals, stage numbers, points), centred on a point.

#include "engine/gfx/canvas.h"

namespace qv::game {

inline qv::TextStyle Number_style(qv::FontId font, double scale, double alpha = 1) {
  qv::TextStyle style;
  style.font = font;
  style.halign = qv::HAlign::Center;
  style.valign = qv::VAlign::Middle;
  style.xscale = style.yscale = scale;
  style.alpha = alpha;
  return style;
}

}  // namespace qv::game
