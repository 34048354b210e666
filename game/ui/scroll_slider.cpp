/*
 * Turns a finger on the knob into a scroll percent, and the scroll's shown percent back into a
 * knob position. The knob needs its box from create before setUp can work out its range. A press
 * on the knob starts a hold that lasts until the pointer is let go; meanwhile step moves the
 * leading scroll and puts the knob where that scroll now stands.
 */
#include "game/ui/scroll_slider.h"

#include <algorithm>

#include "engine/core/game.h"
#include "game/ui/picture_names.h"
#include "game/ui/scroll.h"
#include "game/ui/scroll_parallel.h"

namespace qv::game {
namespace {

constexpr double kFallbackKnob = 40;

}  // namespace

void Scroll_slider::create() {
  sprite = game().canvas().findSprite(pictures::kScrollKnob);
  if (sprite == kNoSprite)
    setBox(-kFallbackKnob / 2, -kFallbackKnob / 2, kFallbackKnob / 2, kFallbackKnob / 2);
}

void Scroll_slider::setUp() {
  Rect box = boundingBox();
  const double half = (vertical() ? box.h : box.w) / 2;
  // A track from 100 to 700 and a knob 40 high give centres from 120 to 680.
  lo_ = trackStart + half;
  hi_ = trackEnd - half;
}

void Scroll_slider::placeFrom(const Scroll& scroll) {
  double along = lo_ + (hi_ - lo_) * scroll.porcent_transfer / 100;
  if (vertical()) {
    y = along;
  } else {
    x = along;
  }
}

void Scroll_slider::step() {
  const Input::Pointer& p = game().input().pointer();
  if (!held) {
    held = p.pressed && containsPoint(p.roomX, p.roomY);
    if (!held) return;
  }
  if (!p.held) {
    held = false;
    return;
  }
  Scroll_parallel* group = parallel.get();
  Scroll* leader = group ? group->leader() : owner.get();
  // A track no longer than the knob leaves no range to divide by.
  if (!leader || hi_ <= lo_) return;
  const double finger = vertical() ? p.roomY : p.roomX;
  const double percent = std::clamp((finger - lo_) / (hi_ - lo_) * 100, 0.0, 100.0);
  // This sync widens the leader's range to the group's longest before the percent becomes pixels;
  // the one after the move hands the result to the others.
  if (group) Scroll_parallel_sync(*group, leader);
  Scroll_moveToPorcent_brute(*leader, percent);
  if (group) Scroll_parallel_sync(*group, leader);
  placeFrom(*leader);
}

void Scroll_slider::draw(Canvas& canvas) {
  if (sprite != kNoSprite) {
    Entity::draw(canvas);
    return;
  }
  canvas.fillCircle(x, y, kFallbackKnob / 2, Colour::rgb(236, 228, 204), alpha);
}

void Scroll_add_slider(Scroll& scroll, Scroll_slider& knob, double trackStart, double trackEnd) {
  knob.owner = scroll.refAs<Scroll>();
  knob.trackStart = trackStart;
  knob.trackEnd = trackEnd;
  knob.V_H = scroll.V_H;
  knob.setUp();
  scroll.Slider = knob.refAs<Scroll_slider>();
  knob.placeFrom(scroll);
}

void Scroll_add_slider_parallel(Scroll_parallel& group, Scroll_slider& knob, double trackStart,
                                double trackEnd) {
  knob.parallel = group.refAs<Scroll_parallel>();
  // With an empty group the knob gets no owner and no range.
  if (Scroll* first = group.first()) Scroll_add_slider(*first, knob, trackStart, trackEnd);
}

}  // namespace qv::game
