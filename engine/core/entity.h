#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "engine/base/async_event.h"
#include "engine/core/ref.h"
#include "engine/gfx/canvas.h"

namespace qv {

class Game;
class World;

// The base of every entity kind. A kind is a subclass; "builds on" is inheritance, and a kind
// that replaces some of its base's signals handles those numbers and passes the rest on.
//
// The contract of the virtuals, in frame order (see Game::step):
//  - create: runs at once inside World::create, before the creator sets any field. Work that
//    needs the creator's fields goes in a 1-frame timer.
//  - async: every reply of the frame reaches every entity; pick yours by request id.
//  - beginStep, timer(n), step, endStep: the frame's logic. A timer fires once, in the frame
//    its count reaches 0.
//  - screenStart: after a screen change, once for every entity then alive (persistent ones
//    and the new screen's).
//  - draw (room layer, by depth, larger first) and drawGui (GUI layer, same order): drawing
//    only. State changes and creating or destroying entities do not belong here.
//  - signal(n): runs at once when raised; numbers are the kind's own named constants.
//  - destroyed: runs once, when destroy() is called; the entity is already gone for handles.
// Destroying or creating entities during any walk is safe: removal is deferred to the end of
// the phase and new entities take part from the next phase.
class Entity {
 public:
  static constexpr int kTimerCount = 16;

  Entity() = default;
  virtual ~Entity() = default;
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  virtual void create() {}
  virtual void async(const AsyncEvent& /*event*/) {}
  virtual void beginStep() {}
  virtual void timer(int /*slot*/) {}
  virtual void step() {}
  virtual void endStep() {}
  virtual void screenStart() {}
  // Draws the sprite with the entity's fields when it has one.
  virtual void draw(Canvas& canvas);
  virtual void drawGui(Canvas& /*canvas*/) {}
  virtual void signal(int /*number*/) {}
  virtual void destroyed() {}

  void raise(int number) { signal(number); }

  Game& game() const { return *game_; }
  World& world() const { return *world_; }
  bool alive() const { return alive_; }
  // Schedules removal: destroyed() runs now, handles read none from now on, memory goes at
  // the end of the phase. Calling it twice does nothing more.
  void destroy();
  Ref<Entity> ref() const { return Ref<Entity>(world_, index_, generation_); }
  template <class T>
  Ref<T> refAs() const {
    return ref().template as<T>();
  }
  // Creation number: later entities have larger serials.
  std::uint64_t serial() const { return serial_; }

  // A count of frames; 0 or less stops the timer.
  void setTimer(int slot, int frames);
  void stopTimer(int slot) { setTimer(slot, 0); }
  // Frames left, or -1 when the timer is off.
  int timerLeft(int slot) const;
  bool timerActive(int slot) const { return timerLeft(slot) > 0; }

  // The bounding box in the layer's coordinates: the sprite's frame scaled about its origin,
  // or the box set with setBox (relative to the position, before scaling).
  Rect boundingBox() const;
  void setBox(double left, double top, double right, double bottom);
  bool containsPoint(double px, double py) const;

  // Built-in fields.
  double x = 0;
  double y = 0;
  int depth = 0;
  SpriteId sprite = kNoSprite;
  double frame = 0;
  double frameSpeed = 0;  // frames advanced per game frame, wrapping over the sprite's frames
  double xscale = 1;
  double yscale = 1;
  double angle = 0;
  double alpha = 1;
  Colour colour = colours::white;
  bool visible = true;
  bool persistent = false;

 private:
  friend class World;
  void tickTimers();
  void advanceFrame();

  Game* game_ = nullptr;
  World* world_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
  std::uint64_t serial_ = 0;
  bool alive_ = true;
  int activeTimers_ = 0;
  std::array<int, kTimerCount> timers_{};
  bool hasBox_ = false;
  Rect box_{};
};

}  // namespace qv
