#pragma once
// Where a sign in the middle of the table comes to rest: on the GUI layer's centre line, at the
// height nearest the centre where it covers no tile (of the board or the hand) and no sign already
// resting there.

#include <vector>

#include "engine/gfx/canvas.h"

namespace qv {
class Entity;
class Game;
}  // namespace qv

namespace qv::game {

// A sign's extent around its resting point.
struct SignExtent {
  double halfW = 0;
  double above = 0;
  double below = 0;
};

// The GUI box of every tile on the table screen.
std::vector<qv::Rect> Sign_tileBoxes(qv::Game& game);
// The boxes where the other centre signs rest or are heading (all but `self`).
std::vector<qv::Rect> Sign_restingBoxes(qv::Game& game, const qv::Entity* self);

// The y, between `top` and `bottom`, nearest `preferred` at which a sign of `extent` centred on
// `centreX` meets none of `taken`; `preferred` when there is no such height.
double Sign_freeY(double centreX, double preferred, double top, double bottom, const SignExtent& extent,
                  const std::vector<qv::Rect>& taken);

// The resting y of a centre sign on the current table: below the seats, above the screen's foot.
double Sign_spotOnTable(qv::Game& game, const qv::Entity* self, double centreX, const SignExtent& extent);

qv::Rect Sign_box(double centreX, double centreY, const SignExtent& extent);

}  // namespace qv::game
