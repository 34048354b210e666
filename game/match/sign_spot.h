#pragma once
// Where a sign in the middle of the table comes to rest: the spot nearest the GUI centre (up and
// down its centre line first, then to the sides) where it covers no tile of the board or the hand
// and no sign already resting there; where every spot covers something, the one covering least.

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

// The GUI box of every tile on the table screen, and of the start marker while the board is empty.
std::vector<qv::Rect> Sign_tileBoxes(qv::Game& game);
// The boxes where the other centre signs rest or are heading (all but `self`).
std::vector<qv::Rect> Sign_restingBoxes(qv::Game& game, const qv::Entity* self);

struct SignSpot {
  double x = 0;
  double y = 0;
};

// The room a sign may rest in, and the spot it would rather take.
struct SignArea {
  double left = 0, top = 0, right = 0, bottom = 0;
  double preferredX = 0, preferredY = 0;
};

SignSpot Sign_freeSpot(const SignArea& area, const SignExtent& extent, const std::vector<qv::Rect>& taken);

// The resting spot of a centre sign on the current table: below the seats, inside the GUI layer.
SignSpot Sign_spotOnTable(qv::Game& game, const qv::Entity* self, const SignExtent& extent);

qv::Rect Sign_box(double centreX, double centreY, const SignExtent& extent);

}  // namespace qv::game
