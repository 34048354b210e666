/*
 * Moves a list item toward the place its scroll gives it and takes the item's children along. The
 * attach signal makes the children its own and places them; the move signal works out a new target
 * from the scroll's shown offset. Each step then closes part of the gap and passes the shift on to
 * the children as a move signal.
 */
#include "game/ui/scroll_holder.h"

#include <cmath>

#include "engine/core/world.h"
#include "game/ui/scroll.h"

namespace qv::game {

void Scroll_holder::step() {
  Scroll_parent::step();
  // The base step may have destroyed an item whose list is gone.
  if (alive()) glide();
}

void Scroll_holder::signal(int number) {
  switch (number) {
    case kAttachChildren: attachChildren(); break;
    case kMove: followOwner(); break;
    default: break;
  }
}

void Scroll_holder::attachChildren() {
  Ref<Scroll_parent> self = refAs<Scroll_parent>();
  for (std::size_t i = 0; i < list.size(); ++i) {
    Scroll_parent* child = list[i].get();
    if (!child) continue;
    // A child already owned here keeps its stored offset, since its x and y are absolute positions
    // by then.
    if (!(child->owner == self)) {
      // A child is created at its offset from the holder.
      child->Xstart = child->x;
      child->Ystart = child->y;
    }
    child->adopt(self, master, static_cast<int>(i), depth - 1);
    child->x = x + child->Xstart;
    child->y = y + child->Ystart;
  }
  Scroll_callChildenMove(list);
}

void Scroll_holder::followOwner() {
  Scroll* s = owner.as<Scroll>().get();
  if (!s) return;
  going = true;
  // Xstart, Ystart were taken at the scroll's last layout; a scroll that has moved since
  // (inside a sliding pop-up) carries its items along.
  const double shiftX = s->x - s->layoutX();
  const double shiftY = s->y - s->layoutY();
  if (s->vertical()) {
    // Across the scrolling direction the item is placed at once; along it just the target changes.
    x = Xstart + shiftX;
    go = Ystart + shiftY - s->pixels_transfer;
  } else {
    go = Xstart + shiftX - s->pixels_transfer;
    y = Ystart + shiftY;
  }
  updateDrawPosition();
  Scroll_callChildenMove(list);
}

void Scroll_holder::glide() {
  if (!going || !go) return;
  Scroll* s = owner.as<Scroll>().get();
  const bool vertical = !s || s->vertical();
  double& along = vertical ? y : x;
  if (std::abs(*go - along) > kSettled) {
    // A gap of 113 shrinks by about 15.07 in one step, then by about 13.06.
    along += (*go - along) / kGlideDivisor;
    Scroll_callChildenMove(list);
  } else {
    going = false;
  }
  updateDrawPosition();
}

void Scroll_holder::drawInWindow(Canvas& canvas) {
  drawOwnPicture(canvas);
  Scroll_draw_childs(list, canvas);
}

}  // namespace qv::game
