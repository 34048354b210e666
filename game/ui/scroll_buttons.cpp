/*
 * Moves a scroll, or a group of parallel scrolls, by one item for each press. The attach functions
 * give a button its target, step() changes that target's offset, and the scroll's own glide does
 * the visible movement. One class serves both directions through the sign of direction(), which
 * picks the picture, the way to move and the way the fallback arrow points. The button takes its
 * layer from its target, so presses and drawing use the same coordinates as the scroll.
 */
#include "game/ui/scroll_buttons.h"

#include "engine/core/game.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/picture_names.h"
#include "game/ui/scroll.h"
#include "game/ui/scroll_parallel.h"

namespace qv::game {
namespace {

constexpr double kFallbackSize = 60;

}  // namespace

void Scroll_next::create() {
  sprite = game().canvas().findSprite(pictureName());
  // Without a picture the button gets a 60 by 60 box around its position as its press area.
  if (sprite == kNoSprite)
    setBox(-kFallbackSize / 2, -kFallbackSize / 2, kFallbackSize / 2, kFallbackSize / 2);
}

const char* Scroll_next::pictureName() const {
  return direction() > 0 ? pictures::kScrollNext : pictures::kScrollBack;
}

bool Scroll_next::onGui() const {
  // A group takes precedence over a single scroll. With no target the answer is false, so the
  // button counts as being in the room.
  Scroll_parallel* group = parallel.get();
  Scroll* s = group ? group->first() : scroll.get();
  return s && s->onGui();
}

bool Scroll_next::pressedNow() const {
  if (onGui()) return isPressed_gui(*this);
  const Input::Pointer& p = game().input().pointer();
  return p.pressed && containsPoint(p.roomX, p.roomY);
}

void Scroll_next::step() {
  if (!pressedNow()) return;
  if (Scroll_parallel* group = parallel.get()) {
    Scroll* first = group->first();
    if (!first) return;
    Scroll_parallel_sync(*group, first);
    // Adds to the target offset, not the shown one, so quick presses add up: with a Step of 110,
    // two presses from 0 aim at 220 even while the list is still gliding. The move function keeps
    // the result within the limits.
    Scroll_moveToPixels(*first, first->pixels + direction() * first->Step);
    Scroll_parallel_sync(*group, first);
    return;
  }
  if (Scroll* s = scroll.get()) Scroll_moveToPixels(*s, s->pixels + direction() * s->Step);
}

void Scroll_next::drawButton(Canvas& canvas) const {
  if (sprite != kNoSprite) {
    canvas.drawSprite(sprite, static_cast<int>(frame), x, y, xscale, yscale, angle, colour, alpha);
    return;
  }
  // Without its picture: an arrow pointing along the list.
  const float s = static_cast<float>(kFallbackSize / 2 * direction());
  const float cx = static_cast<float>(x);
  const float cy = static_cast<float>(y);
  const Colour c = Colour::rgb(236, 228, 204);
  Scroll* target = scroll.get();
  const bool vertical = !target || target->vertical();
  const Vertex down[3] = {{cx - s, cy - s / 2, c}, {cx + s, cy - s / 2, c}, {cx, cy + s / 2, c}};
  const Vertex right[3] = {{cx - s / 2, cy - s, c}, {cx - s / 2, cy + s, c}, {cx + s / 2, cy, c}};
  canvas.triangleFan(vertical ? down : right);
}

void Scroll_next::draw(Canvas& canvas) {
  if (!onGui()) drawButton(canvas);
}

void Scroll_next::drawGui(Canvas& canvas) {
  if (onGui()) drawButton(canvas);
}

void Scroll_add_next(Scroll& scroll, Scroll_next& button) { button.scroll = scroll.refAs<Scroll>(); }
void Scroll_add_back(Scroll& scroll, Scroll_back& button) { Scroll_add_next(scroll, button); }

void Scroll_add_next_parallel(Scroll_parallel& group, Scroll_next& button) {
  button.parallel = group.refAs<Scroll_parallel>();
  // Presses go through the group; the first scroll is kept as well so the fallback arrow knows
  // which way the list runs. An empty group leaves it unset, and the arrow is then vertical.
  button.scroll = group.first() ? group.first()->refAs<Scroll>() : Ref<Scroll>();
}

void Scroll_add_back_parallel(Scroll_parallel& group, Scroll_back& button) {
  Scroll_add_next_parallel(group, button);
}

}  // namespace qv::game
