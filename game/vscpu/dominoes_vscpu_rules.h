#pragma once

#include "engine/core/entity.h"
#include "game/ui/tween.h"

namespace qv::game {

// One rule set on the rule-choice screen: its picture and name with a line on how it plays; a press
// opens the stage list of those rules.
class Dominoes_vsCPU_rules : public qv::Entity {
 public:
  static constexpr double kPulseSpeed = 0.3;
  static constexpr double kRowWidth = 660;
  static constexpr double kRowHeight = 280;
  // The round badge at the top of its pulse: inside the card, left of the text.
  static constexpr double kBadgeDiameter = 220;
  static constexpr double kBadgeInset = 20;
  static constexpr double kPictureInBadge = 0.8;
  static constexpr double kTextX = -80;
  static constexpr double kTextWidth = 380;
  static constexpr double kNameY = -75;
  static constexpr double kNameScale = 0.8;
  static constexpr double kDescriptionY = -20;

  int rules = 0;

  void create() override;
  void step() override;
  void draw(qv::Canvas& canvas) override;

 private:
  TweenClocks tween;
  double pulse_ = 0.5;
  qv::SpriteId holder_ = qv::kNoSprite;
  qv::SpriteId picture_ = qv::kNoSprite;
  qv::SpriteId name_ = qv::kNoSprite;
};

// The title lettering of the rule choice, in the current language.
class vsCPU_Lettering_chooseRules : public qv::Entity {
 public:
  static constexpr double kScale = 0.6;

  void create() override;
  void step() override;
};

}  // namespace qv::game
