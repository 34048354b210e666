#pragma once

#include <string>

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "game/ui/tween.h"

namespace qv::game {

class Dominoes_vsCPU_stage;

// The stage list of one rule set: the rules' picture and name above 24 stage buttons in 6 rows of 4.
class Dominoes_vsCPU_stage_controller : public qv::Entity {
 public:
  static constexpr double kColumnStep = 155;
  static constexpr double kFirstColumn = -230;
  static constexpr double kRowStep = 120;
  static constexpr double kFirstRow = 80;
  static constexpr double kHalfWidth = 300;
  static constexpr double kHalfHeight = 60;
  static constexpr double kPictureAbove = 110;
  static constexpr double kNameScale = 0.9;
  // The count of stages won, under the last row of buttons.
  static constexpr double kProgressBelowRows = 40;

  int rules = 0;
  int highestWon = 0;

  void create() override;
  void draw(qv::Canvas& canvas) override;

  // "Stages won: 5 / 24" in the chosen language.
  std::string progressText() const;

 private:
  qv::SpriteId picture_ = qv::kNoSprite;
  qv::SpriteId name_ = qv::kNoSprite;
  double progressY_ = 0;
};

// One stage: open ones show their number, locked ones a padlock; the next stage to win pulses.
// A tap on a locked one shakes it and shows for a moment why it does not open.
class Dominoes_vsCPU_stage : public qv::Entity {
 public:
  static constexpr double kPulseSpeed = 0.3;
  static constexpr double kScale = 0.5;
  static constexpr int kReviewStage = 3;
  // The number fills the button as the button's scale pulses.
  static constexpr double kNumberScale = 1.6;
  static constexpr int kShakeFrames = 12;
  static constexpr double kShakeWidth = 10;
  static constexpr int kHintFrames = 60;
  static constexpr double kHintBelow = 62;

  int stage = 1;
  int rules = 0;
  bool unlocked = false;
  bool current = false;

  void create() override;
  void step() override;
  void draw(qv::Canvas& canvas) override;

  bool shaking() const { return shakeLeft_ > 0; }
  bool showsHint() const { return hintLeft_ > 0; }

 private:
  void refuse();
  void drawHint(qv::Canvas& canvas) const;

  TweenClocks tween;
  int shakeLeft_ = 0;
  int hintLeft_ = 0;
  double restX_ = 0;
  qv::SpriteId mark_ = qv::kNoSprite;
  qv::FontId digits_ = qv::kNoFont;
};

}  // namespace qv::game
