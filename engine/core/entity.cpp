/*
 * Carries out an entity's default drawing, its one-time death, its frame timers, its sprite
 * animation and its box tests. The timers share a count of running slots, which lets a frame with
 * none running end at once.
 */
#include "engine/core/entity.h"

#include <cmath>

#include "engine/core/game.h"

namespace qv {

void Entity::draw(Canvas& canvas) {
  if (sprite != kNoSprite)
    canvas.drawSprite(sprite, static_cast<int>(frame), x, y, xscale, yscale, angle, colour, alpha);
}

void Entity::destroy() {
  if (!alive_) return;
  // Cleared before destroyed() runs, so a destroy() from inside that hook returns at the top.
  alive_ = false;
  if (world_) world_->noteDead();
  destroyed();
}

void Entity::setTimer(int slot, int frames) {
  if (slot < 0 || slot >= kTimerCount) return;
  bool wasActive = timers_[slot] > 0;
  timers_[slot] = frames > 0 ? frames : 0;
  // Changes only when a slot goes on or off: rearming a running timer adds 1 - 1 = 0, stopping it
  // adds 0 - 1 = -1.
  activeTimers_ += (frames > 0 ? 1 : 0) - (wasActive ? 1 : 0);
}

int Entity::timerLeft(int slot) const {
  if (slot < 0 || slot >= kTimerCount) return -1;
  return timers_[slot] > 0 ? timers_[slot] : -1;
}

void Entity::tickTimers() {
  if (activeTimers_ == 0) return;
  // Count every timer down first, then fire the ones that reached 0: a timer set from another
  // timer's event must not lose a frame by being counted down in the same pass.
  std::uint32_t due = 0;
  for (int slot = 0; slot < kTimerCount; ++slot) {
    if (timers_[slot] > 0 && --timers_[slot] == 0) {
      --activeTimers_;
      due |= 1u << slot;
    }
  }
  // An event that destroys the entity also silences its remaining due timers.
  for (int slot = 0; slot < kTimerCount && due != 0 && alive_; ++slot) {
    if ((due & (1u << slot)) == 0) continue;
    due &= ~(1u << slot);
    timer(slot);  // may set this or any other timer again
  }
}

void Entity::advanceFrame() {
  if (frameSpeed == 0 || sprite == kNoSprite) return;
  const SpriteInfo* info = game_->canvas().spriteInfo(sprite);
  if (!info || info->frames <= 0) return;
  // With 4 frames, 3.5 + 1 wraps to 0.5. Running backwards, 0.5 - 1 stays -0.5 here and the next
  // line lifts it to 3.5.
  frame = std::fmod(frame + frameSpeed, static_cast<double>(info->frames));
  if (frame < 0) frame += info->frames;
}

void Entity::setBox(double left, double top, double right, double bottom) {
  hasBox_ = true;
  box_ = {left, top, right - left, bottom - top};
}

Rect Entity::boundingBox() const {
  Rect local = box_;
  if (!hasBox_) {
    const SpriteInfo* info = (sprite != kNoSprite && game_) ? game_->canvas().spriteInfo(sprite) : nullptr;
    if (!info) return {x, y, 0, 0};
    local = {-info->originX, -info->originY, static_cast<double>(info->width),
             static_cast<double>(info->height)};
  }
  double x1 = x + local.x * xscale;
  double x2 = x + (local.x + local.w) * xscale;
  double y1 = y + local.y * yscale;
  double y2 = y + (local.y + local.h) * yscale;
  // A negative scale swaps the edges: a box from 0 to 10 at x 0 with xscale -1 gives left -10,
  // width 10.
  return {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
}

bool Entity::containsPoint(double px, double py) const {
  Rect b = boundingBox();
  return px >= b.x && px <= b.x + b.w && py >= b.y && py <= b.y + b.h;
}

}  // namespace qv
