/*
 * Draws the start marker's picture at half scale, or leaves it out when no sprite was found, with
 * a red dot on top either way.
 */
#include "game/table/dominoe_start_pod.h"

#include "engine/core/game.h"
#include "game/table/table_pictures.h"

namespace qv::game {

void Dominoe_startPod::create() {
  sprite = game().canvas().findSprite(table_pictures::kStartMarker);
  xscale = yscale = 0.5;
}

void Dominoe_startPod::draw(Canvas& canvas) {
  if (sprite != kNoSprite) canvas.drawSprite(sprite, 0, x, y, xscale, yscale, 0, colour, alpha);
  canvas.fillCircle(x, y, kDotRadius, Colour::rgb(214, 40, 40), alpha);
}

}  // namespace qv::game
