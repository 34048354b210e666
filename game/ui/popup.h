#pragma once

#include "engine/core/entity.h"

namespace qv::game {

// The base of every dialog. While any pop-up exists the screen's buttons ignore presses.
class Popup : public qv::Entity {
 public:
  // Pop-ups draw in front of the screen's controls; the wait sign in front of everything.
  static constexpr int kDepth = -10000;

  bool paused = false;

  void create() override { depth = kDepth; }
};

// The number of pop-ups of every kind that exist; true when one or more.
int Popup_isOn();

}  // namespace qv::game
