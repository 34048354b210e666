#pragma once

#include "engine/core/entity.h"
#include "game/ui/tween.h"

namespace qv::game {

// The main menu's button for play against the CPU: the unfinished match is offered first when
// there is one, otherwise the rule choice opens.
class Menu_vsCPU : public qv::Entity {
 public:
  static constexpr double kPulseSpeed = 0.3;

  void create() override;
  void step() override;
  void draw(qv::Canvas& canvas) override;

 private:
  TweenClocks tween;
  qv::SpriteId lettering_ = qv::kNoSprite;
};

}  // namespace qv::game
