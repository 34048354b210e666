/*
 * Lays out a row or column of items, turns finger movement into an offset and draws the visible
 * part through an off-screen picture. There are two offsets: dragging and the move functions set
 * the target `pixels`, and glideOffset() brings `pixels_transfer` towards it step by step, then
 * updates the slider, the parallel group and the items. Layout has to come before any movement,
 * since it works out `move_lenght`, the limit for the target. Items ask the tap check whether a
 * press was meant for them, and it reads the counters the drag code leaves behind.
 */
#include "game/ui/scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game.h"
#include "game/ui/scroll_parallel.h"
#include "game/ui/scroll_slider.h"

namespace qv::game {

double Scroll::fingerX() const { return game().input().pointer().roomX; }
double Scroll::fingerY() const { return game().input().pointer().roomY; }
double Scroll_GUI::fingerX() const { return game().input().pointer().guiX; }
double Scroll_GUI::fingerY() const { return game().input().pointer().guiY; }

bool Scroll::windowContains(double px, double py) const {
  return px >= x && px <= x + width && py >= y && py <= y + heigth;
}

bool Scroll::windowContainsStrictly(double px, double py) const {
  return px > x && px < x + width && py > y && py < y + heigth;
}

// A scroll starts as its own master, so the master window checks work even when nothing owns it.
void Scroll::create() { master = refAs<Scroll>(); }

void Scroll::signal(int number) {
  switch (number) {
    case kLayout: layout(); break;
    default: Scroll_holder::signal(number);
  }
}

void Scroll::layout() {
  Step = Holder_step + sep;
  // The last item has no gap after it. Five items of 100 with a gap of 10 give a Step of 110 and a
  // length of 540; a window of 300 then leaves 240 to move. With few items or none the result is
  // negative, which the move functions treat as no movement.
  length = Step * static_cast<double>(list.size()) - sep;
  move_lenght = length - (vertical() ? heigth : width);
  move_lenght_mine = move_lenght;
  layoutX_ = x;
  layoutY_ = y;
  Ref<Scroll_parent> self = refAs<Scroll_parent>();
  for (std::size_t i = 0; i < list.size(); ++i) {
    Scroll_parent* item = list[i].get();
    // An empty entry is skipped but still takes up its slot, because places are worked out from
    // the index.
    if (!item) continue;
    const double along = Step * static_cast<double>(i);
    const double px = vertical() ? x : x + along;
    const double py = vertical() ? y + along : y;
    item->Xstart = px;
    item->Ystart = py;
    // On the first layout, or while its go still tests false, an item is put straight on its
    // place. Later layouts leave x and y alone and only change the destination, so items already
    // shown do not jump.
    if (justCreated || !item->go) {
      item->x = px;
      item->y = py;
    }
    item->go = vertical() ? py : px;
    item->adopt(self, master, static_cast<int>(i), depth - 1);
    // Handed down before the flag is cleared below, so an item that is itself a scroll also places
    // its own items outright on its first layout.
    item->justCreated = justCreated;
    item->raise(kAttachChildren);
  }
  justCreated = false;
  Scroll_callChildenMove(list);
}

void Scroll::step() {
  if (hasOwner()) {
    Scroll_holder::step();
    // The holder's step may have ended this entity, and then nothing below may run.
    if (!alive()) return;
  }
  if (drag_enable) followDrag();
  glideOffset();
}

void Scroll::followDrag() {
  const Input::Pointer& p = game().input().pointer();
  const double fx = fingerX();
  const double fy = fingerY();
  if (!pressed) {
    // Only a press that begins inside the window starts a drag; once started, the finger may leave
    // the window and the drag goes on.
    if (!p.pressed || !windowContains(fx, fy)) return;
    if (!onGui()) {
      Scroll* m = master.get();
      // An inner scroll can reach past the outer window, so a press on its cut-off part must not
      // grab it.
      if (m && !m->windowContainsStrictly(fx, fy)) return;
    }
    pressed = true;
    press_steps = 0;
    dragging_abs = 0;
    dragging_x = fx;
    dragging_y = fy;
    return;
  }
  if (!p.held) {
    // The step count and distance are kept after release and cleared only by the next press, so an
    // item can still judge the finished press by them.
    pressed = false;
    return;
  }
  ++press_steps;
  const double d = vertical() ? fy - dragging_y : fx - dragging_x;
  // Adds up the path, not the net shift: 10 px forward and 10 back count as 20, which is no longer
  // a tap. Movement across the scroll's direction is not counted.
  dragging_abs += std::abs(d);
  // The content follows the finger: moving it up by 30 makes d -30 and raises the offset by 30.
  Scroll_moveToPixels(*this, pixels - d);
  dragging_x = fx;
  dragging_y = fy;
}

void Scroll::glideOffset() {
  // While another scroll of its group is dragged, that one's offsets are copied here.
  if (Scroll_parallel* group = parallelObj.get()) {
    Scroll* lead = group->leader();
    if (lead && lead != this && lead->pressed) return;
  }
  if (std::abs(pixels_transfer - pixels) <= kSettled) return;
  // Covers a fixed share of the remaining gap each step, so the glide is fast at first and slows
  // down; the kSettled check above ends it.
  pixels_transfer += (pixels - pixels_transfer) / kGlideDivisor;
  porcent_transfer = move_lenght > 0 ? pixels_transfer / move_lenght * 100 : 0;
  // A knob being held is left where it is, so the glide does not pull against it.
  if (Scroll_slider* knob = Slider.get(); knob && !knob->held) knob->placeFrom(*this);
  if (Scroll_parallel* group = parallelObj.get()) Scroll_parallel_sync(*group);
  Scroll_callChildenMove(list);
}

bool Scroll::fillWindow(Canvas& canvas) {
  // Rounded up so a fractional window size does not lose its last strip of pixels.
  const int w = static_cast<int>(std::ceil(width));
  const int h = static_cast<int>(std::ceil(heigth));
  if (w <= 0 || h <= 0) return false;
  // The picture is kept while the window keeps its size rather than made every frame.
  if (window_ == kNoTarget || !canvas.targetExists(window_) || w != windowW_ || h != windowH_) {
    if (window_ != kNoTarget) canvas.freeTarget(window_);
    window_ = canvas.createTarget(w, h);
    windowW_ = w;
    windowH_ = h;
  }
  if (window_ == kNoTarget) return false;
  canvas.setTarget(window_);
  // The picture is reused, so last frame's items would show through without clearing it.
  canvas.clearTarget(Colour{0, 0, 0, 0});
  Scroll_draw_childs(list, canvas);
  canvas.resetTarget();
  return true;
}

void Scroll::showWindow(Canvas& canvas) const {
  if (window_ != kNoTarget) canvas.drawTarget(window_, x, y, 1, 1, colours::white, alpha);
}

void Scroll::draw(Canvas& canvas) {
  // An owned scroll makes no picture of its own; its items go into the outer scroll's picture
  // through drawInWindow().
  if (hasOwner()) {
    Scroll_parent::draw(canvas);
    return;
  }
  if (fillWindow(canvas)) showWindow(canvas);
}

void Scroll::drawInWindow(Canvas& canvas) { Scroll_draw_childs(list, canvas); }

void Scroll::destroyed() {
  if (window_ != kNoTarget) game().canvas().freeTarget(window_);
  window_ = kNoTarget;
}

void Scroll_GUI::draw(Canvas& canvas) {
  if (hasOwner()) {
    Scroll_parent::draw(canvas);
    return;
  }
  fillWindow(canvas);
}

void Scroll_GUI::drawGui(Canvas& canvas) {
  if (!hasOwner()) showWindow(canvas);
}

namespace {

template <class Kind>
Ref<Kind> makeScroll(double x, double y, int depth, double width, double height,
                     std::vector<Ref<Scroll_parent>> list, const std::string& V_H,
                     double itemSize, double gap) {
  Ref<Kind> s = Game::current().create<Kind>(x, y);
  s->depth = depth - 1;
  s->width = width;
  s->heigth = height;
  s->V_H = V_H;
  s->Holder_step = itemSize;
  s->sep = gap;
  s->list = std::move(list);
  // Raised last, because layout reads the size, direction, item size, gap, list and depth set
  // above. A given depth of 0 puts the scroll at -1 and its items at -2.
  s->raise(Scroll::kLayout);
  return s;
}

bool isValidClick(const Scroll_parent& item, bool gui) {
  const Scroll* m = item.master.get();
  if (!m) return false;
  const Input::Pointer& p = item.game().input().pointer();
  const double fx = gui ? p.guiX : p.roomX;
  const double fy = gui ? p.guiY : p.roomY;
  if (!m->windowContainsStrictly(fx, fy)) return false;
  for (const Scroll_parent* o = item.owner.get(); o; o = o->owner.get()) {
    const auto* s = dynamic_cast<const Scroll*>(o);
    // Owners that cannot be dragged, or that sit on the other layer, have no say, so the search
    // goes on outwards. If none is left, the press counts as a tap.
    if (!s || s->onGui() != gui || !s->drag_enable) continue;
    return s->dragging_abs < Scroll::kTapMaxDistance && s->press_steps < Scroll::kTapMaxFrames;
  }
  return true;
}

}  // namespace

Ref<Scroll> Scroll_create(double x, double y, int depth, double width, double height,
                          std::vector<Ref<Scroll_parent>> list, const std::string& V_H,
                          double itemSize, double gap) {
  return makeScroll<Scroll>(x, y, depth, width, height, std::move(list), V_H, itemSize, gap);
}

Ref<Scroll_GUI> Scroll_create_GUI(double x, double y, int depth, double width, double height,
                                  std::vector<Ref<Scroll_parent>> list, const std::string& V_H,
                                  double itemSize, double gap) {
  return makeScroll<Scroll_GUI>(x, y, depth, width, height, std::move(list), V_H, itemSize,
                                gap);
}

void Scroll_refresh(Scroll& scroll) { scroll.raise(Scroll::kLayout); }

void Scroll_moveToPixels(Scroll& scroll, double offset) {
  // The order matters: with a negative limit such as -60, an offset of 50 becomes -60 here and
  // then 0 below. With a limit of 240, an offset of 300 ends at 240, or 100 percent.
  offset = std::min(offset, scroll.move_lenght);
  offset = std::max(offset, 0.0);
  scroll.pixels = offset;
  scroll.porcent = scroll.move_lenght > 0 ? scroll.pixels / scroll.move_lenght * 100 : 0;
}

void Scroll_moveToPorcent(Scroll& scroll, double percent) {
  percent = std::clamp(percent, 0.0, 100.0);
  // A list shorter than its window has nowhere to go.
  scroll.pixels = std::max(scroll.move_lenght, 0.0) * percent / 100;
  // Keeps the asked percentage even when the list is too short to move and `pixels` is 0.
  scroll.porcent = percent;
}

namespace {

// The shown offset jumps to the target; the items are sent after it at once.
void jumpShownOffset(Scroll& scroll) {
  // With both offsets equal glideOffset() sees nothing to do, so the knob and the items have to be
  // updated here.
  scroll.pixels_transfer = scroll.pixels;
  scroll.porcent_transfer = scroll.porcent;
  if (Scroll_slider* knob = scroll.Slider.get(); knob && !knob->held) knob->placeFrom(scroll);
  Scroll_callChildenMove(scroll.list);
}

}  // namespace

void Scroll_moveToPixels_brute(Scroll& scroll, double offset) {
  Scroll_moveToPixels(scroll, offset);
  jumpShownOffset(scroll);
}

void Scroll_moveToPorcent_brute(Scroll& scroll, double percent) {
  Scroll_moveToPorcent(scroll, percent);
  jumpShownOffset(scroll);
}

void Scroll_dragEnable(Scroll& scroll) { scroll.drag_enable = true; }
void Scroll_dragDisable(Scroll& scroll) {
  scroll.drag_enable = false;
  // followDrag() no longer runs once dragging is off, so it could not notice the release and the
  // scroll would stay pressed.
  scroll.pressed = false;
}

double Scroll_getPos(const Scroll& scroll) { return scroll.pixels; }
double Scroll_getPos_transfer(const Scroll& scroll) { return scroll.pixels_transfer; }
double Scroll_getPorcent(const Scroll& scroll) { return scroll.porcent; }
double Scroll_getPorcent_transfer(const Scroll& scroll) { return scroll.porcent_transfer; }
double Scroll_getLenghtMove(const Scroll& scroll) { return scroll.move_lenght; }
double Scroll_getLenght(const Scroll& scroll) { return scroll.length; }
double Scroll_getStep(const Scroll& scroll) { return scroll.Step; }
// This is the scroll's own list, not a copy, so the reference is valid only while the scroll
// exists.
const std::vector<Ref<Scroll_parent>>& Scroll_getList(const Scroll& scroll) { return scroll.list; }
const std::string& Scroll_getOrientation(const Scroll& scroll) { return scroll.V_H; }

bool Scroll_isValidClick(const Scroll_parent& item) { return isValidClick(item, false); }
bool Scroll_isValidClick_GUI(const Scroll_parent& item) { return isValidClick(item, true); }

}  // namespace qv::game
