/*
 * Moves and fades an entity along with another one.
 */
#include "game/ui/attached_parrent.h"

#include "engine/core/world.h"

namespace qv::game {

void attached_parrent::create() { xscale = yscale = 0.5; }

void attached_parrent::step() {
  Entity* p = parrent.get();
  if (!p) return;
  // Latched once, so pointing parrent elsewhere later keeps the old offset.
  if (!hasOffset_) {
    hasOffset_ = true;
    offsetX_ = x - p->x;
    offsetY_ = y - p->y;
  }
  x = p->x + offsetX_;
  y = p->y + offsetY_;
  alpha = p->alpha;
}

}  // namespace qv::game
