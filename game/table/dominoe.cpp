/*
 * Draws a domino as two sprites, a body and a face chosen by the tile's index, and keeps its touch
 * box in line with its angle. The box and the body both depend only on whether the tile lies flat
 * or upright.
 */
#include "game/table/dominoe.h"

#include <cmath>

#include "engine/core/game.h"
#include "game/table/table_pictures.h"

namespace qv::game {

void Dominoe::create() {
  const Canvas& canvas = game().canvas();
  body = canvas.findSprite(table_pictures::kTileBody);
  sprite = canvas.findSprite(table_pictures::kTileFace);
  xscale = yscale = kScale;
  // Fits the starting angle only; code that changes the angle later has to call this again.
  fitBoxToAngle();
}

namespace {

// Rounds to the nearest quarter turn, and the mask wraps it into 0 to 3: -90 gives -1, then 3, so
// upright; 450 gives 5, then 1, upright as well.
bool liesAlongX(double angle) {
  const int quarter = static_cast<int>(std::lround(angle / 90)) & 3;
  return quarter == 0 || quarter == 2;
}

}  // namespace

void Dominoe::fitBoxToAngle() {
  const SpriteInfo* face = game().canvas().spriteInfo(sprite);
  const double w = face ? face->width : 200;
  const double h = face ? face->height : 100;
  if (liesAlongX(angle)) {
    setBox(-w / 2, -h / 2, w / 2, h / 2);
  } else {
    setBox(-h / 2, -w / 2, h / 2, w / 2);
  }
}

void Dominoe::drawTile(Canvas& canvas, double atX, double atY, double scale, double opacity) const {
  drawTileTinted(canvas, atX, atY, scale, colours::white, opacity);
}

void Dominoe::drawTileTinted(Canvas& canvas, double atX, double atY, double scale, Colour bodyColour,
                             double opacity) const {
  const double bodyAngle = liesAlongX(angle) ? 0 : -90;
  canvas.drawSprite(body, 0, atX, atY, scale, scale, bodyAngle, bodyColour, opacity);
  canvas.drawSprite(sprite, faceFrame(), atX, atY, scale, scale, angle, colour, opacity);
}

void Dominoe::draw(Canvas& canvas) { drawTile(canvas, x, y, xscale, alpha); }

}  // namespace qv::game
