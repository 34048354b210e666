/*
 * Keeps a separate scroll window attached to a sliding pop-up: the window is built by a timer,
 * moved after the panel in each step and destroyed along with it.
 */
#include "game/ui/popup_scroll.h"

#include "engine/core/game.h"

namespace qv::game {

void popup_scroll::create() {
  Popup_system::create();
  H = 908;
  // The delay lets the creator fill `list` and set the window size first.
  setTimer(kScrollTimer, 1);
}

void popup_scroll::computeLines() {
  title_y = y - H / 2 + 65;
  button_y = y + H / 2 - 150;
  text_y = y - 75;
}

void popup_scroll::timer(int slot) {
  if (slot == kScrollTimer) {
    makeScroll();
    return;
  }
  // The base class needs its own slots for layout and queueing.
  Popup_system::timer(slot);
}

void popup_scroll::makeScroll() {
  // The scroll window is drawn ten layers in front of the pop-up.
  scroll = Scroll_create_GUI(windowLeft(), windowTop(), depth - 9, scroll_w, scroll_h, list, "V",
                             kItemSize, kItemGap);
}

void popup_scroll::signal(int number) {
  switch (number) {
    // The base's kConfirmed is also 0, so a confirmed closing comes back here and merely sets
    // exit_ again.
    case kClose: exit_ = true; break;
    case kArrived: arrived(); break;
    default: Popup_system::signal(number);
  }
}

void popup_scroll::step() {
  Popup_system::step();
  if (goingToCenter && game().canvas().guiWidth() / 2 - x < 10) {
    // Cleared before raising, so the arrival is signalled once.
    goingToCenter = false;
    raise(kArrived);
  }
  carryScroll();
}

void popup_scroll::carryScroll() {
  Scroll_GUI* s = scroll.get();
  if (!s) return;
  const double left = windowLeft();
  const double top = windowTop();
  if (left == s->x && top == s->y) return;
  s->x = left;
  s->y = top;
  Scroll_callChildenMove(s->list);
}

void popup_scroll::drawGui(Canvas& canvas) {
  if (paused) return;
  Popup_system::drawGui(canvas);
  if (spr_scroll_zone != kNoSprite)
    canvas.drawSprite(spr_scroll_zone, 0, x, y + scroll_yoffet, 1, 1, 0, colours::white, alpha);
}

void popup_scroll::destroyed() {
  if (scroll) scroll->destroy();
  list.clear();
}

}  // namespace qv::game
