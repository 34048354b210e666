/*
 * Places list items and their children, and limits their drawing to the master's window picture.
 * An item is linked to its owner and master by adopt; a later move signal puts it at its owner's
 * position plus its offset. The scroll's drawing pass opens draw_ around one item at a time, so a
 * draw call outside it shows nothing.
 */
#include "game/ui/scroll_parent.h"

#include "engine/core/world.h"
#include "game/ui/scroll.h"

namespace qv::game {

void Scroll_parent::step() {
  // A GUI item whose list is gone goes with it.
  if (onGui() && hadOwner_ && !owner) destroy();
}

void Scroll_parent::signal(int number) {
  if (number != kMove) return;
  Scroll_parent* o = owner.get();
  if (!o) return;
  x = o->x + Xstart;
  y = o->y + Ystart;
  updateDrawPosition();
}

void Scroll_parent::draw(Canvas& canvas) {
  if (draw_) drawInWindow(canvas);
}

void Scroll_parent::drawInWindow(Canvas& canvas) { drawOwnPicture(canvas); }

void Scroll_parent::drawOwnPicture(Canvas& canvas) const {
  if (sprite != kNoSprite)
    canvas.drawSprite(sprite, static_cast<int>(frame), Xdraw, Ydraw, xscale, yscale, angle,
                      colour, alpha);
}

void Scroll_parent::adopt(const Ref<Scroll_parent>& newOwner, const Ref<Scroll>& newMaster,
                          int index, int newDepth) {
  owner = newOwner;
  master = newMaster;
  ind = index;
  depth = newDepth;
  // Tells an item that lost its owner from one that never had one, which step must leave alive.
  hadOwner_ = true;
}

void Scroll_parent::updateDrawPosition() {
  if (Scroll* m = master.get()) {
    // A window corner at y 100 and an item at y 190 give Ydraw 90.
    Xdraw = x - m->x;
    Ydraw = y - m->y;
  }
}

void Scroll_draw_childs(const std::vector<Ref<Scroll_parent>>& list, Canvas& canvas) {
  for (const auto& handle : list) {
    Scroll_parent* item = handle.get();
    if (!item) continue;
    item->draw_ = true;
    item->draw(canvas);
    item->draw_ = false;
  }
}

void Scroll_callChildenMove(const std::vector<Ref<Scroll_parent>>& list) {
  for (const auto& handle : list)
    if (Scroll_parent* item = handle.get()) item->raise(Scroll_parent::kMove);
}

}  // namespace qv::game
