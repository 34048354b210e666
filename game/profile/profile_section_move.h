#pragma once

#include "engine/core/entity.h"

namespace qv::game {

// The slide shared by the profile picture and the avatar choices: each frame x goes a fifth of
// the way to `goX`, unless the start delay (timer kStartDelayTimer) is still running.
class ProfileSection_move : public qv::Entity {
 public:
  static constexpr int kStartDelayTimer = 0;
  static constexpr double kEase = 5;

  double goX = 0;

  void create() override { goX = x; }
  void step() override;
};

}  // namespace qv::game
