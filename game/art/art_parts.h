#pragma once

#include "game/art/paint.h"

// Painted parts that several pictures share, so panels, buttons and icons look alike.
namespace qv::art {

// A dark green rounded panel with a brass line, its shadow inside a `margin` border.
Image panel(int w, int h, double radius, int margin = 12);
// A round button of the kit: shadow, lit gradient of `base`, a light rim and a gloss.
Image roundButton(int side, Colour base);
// A pill-shaped button of the kit in `base`.
Image pillButton(int w, int h, Colour base);
// A list row: translucent dark band with a fine edge; highlighted rows glow brass.
Image rowBand(int w, int h, bool highlighted);

// Symbols drawn over buttons and icons, centred on c with overall size s.
Shape checkSymbol(Point c, double s, double stroke);
Shape crossSymbol(Point c, double s, double stroke);
Shape personSymbol(Point c, double s);
Shape padlockBody(Point c, double s);
Shape padlockShackle(Point c, double s, bool open);
Shape arrowLeft(Point c, double s);

}  // namespace qv::art
