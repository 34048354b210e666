/*
 * Looks the picture up once at creation and, on each draw, stretches it over the rectangle
 * ViewScaler reports at that moment, so a changed view needs no call here; without a picture it
 * fills the same rectangle with a plain colour.
 */
#include "game/ui/background.h"

#include "engine/core/game.h"
#include "game/ui/picture_names.h"
#include "game/ui/view_scaler.h"

namespace qv::game {

void background::create() {
  depth = kDepth;
  sprite = game().canvas().findSprite(pictures::kBackground);
}

void background::draw(Canvas& canvas) {
  const double left = ViewScaler_getLeft();
  const double top = ViewScaler_getTop();
  const double w = ViewScaler_getWidth();
  const double h = ViewScaler_getHeight();
  if (sprite != kNoSprite) {
    canvas.drawSpriteStretched(sprite, static_cast<int>(frame), left, top, w, h, colour, alpha);
    return;
  }
  // Without its picture: the green felt of the table.
  canvas.fillRect(left, top, left + w, top + h, Colour::rgb(22, 110, 62), alpha);
}

}  // namespace qv::game
