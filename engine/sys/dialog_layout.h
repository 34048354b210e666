#pragma once

#include <string_view>

#include "engine/gfx/canvas.h"

namespace qv {

// Where the parts of a system dialog lie on the GUI layer: computed when it is drawn, and
// kept so that a tap is matched against what the player saw.
struct DialogLayout {
  double guiWidth = 0;
  double guiHeight = 0;
  Rect panel;
  Rect text;    // the message or prompt, wrapped to this width
  Rect field;   // the typed answer; empty for a message
  Rect ok;
  Rect cancel;  // empty for a message
  double radius = 0;
};

DialogLayout layoutDialog(const Canvas& canvas, const TextStyle& textStyle,
                          std::string_view text, bool asksText);

}  // namespace qv
