#pragma once
// Escape, and Backspace as a phone's back key, go back as the screen's back arrow would: the pop-up
// in front hears them first.

#include "engine/core/entity.h"

namespace qv::game {

// What a screen's back arrow does when back is asked for by key.
class Back_action : public qv::Entity {
 public:
  virtual void backByKey() = 0;
};

// Placed on every screen: each frame with a back key pressed, the pop-up in front takes it, or it
// reaches the screen's back arrow. A screen without one stays where it is.
class Back_key : public qv::Entity {
 public:
  void step() override;
};

}  // namespace qv::game
