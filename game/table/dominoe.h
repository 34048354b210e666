#pragma once

#include "engine/core/entity.h"
#include "game/rules/tile.h"

namespace qv::game {

// A tile on the table screen: the body picture under the face picture. The body only ever lies
// flat or upright while the face turns fully, so a tile at 180 or 270 keeps its shadow below.
class Dominoe : public qv::Entity {
 public:
  // Tiles are drawn at half the size of their pictures.
  static constexpr double kScale = 0.5;

  // The tile shown; the creator sets it at once. The face frame is its canonical position.
  rules::Tile dominoe;
  qv::SpriteId body = qv::kNoSprite;

  void create() override;
  void draw(qv::Canvas& canvas) override;

  int faceFrame() const { return dominoe.index(); }
  // Box for taps and drops from the drawn angle: long side along x at 0 and 180.
  void fitBoxToAngle();

 protected:
  // Body, then face, at the given place, scale and opacity and the tile's own angle.
  void drawTile(qv::Canvas& canvas, double atX, double atY, double scale, double opacity) const;
  // The same with the body shaded by `bodyColour` and the face (its pips) untouched.
  void drawTileTinted(qv::Canvas& canvas, double atX, double atY, double scale, qv::Colour bodyColour,
                      double opacity) const;
};

}  // namespace qv::game
