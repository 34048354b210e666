#pragma once

#include "game/ui/popup_ok.h"

namespace qv::game {

// A system pop-up with OK (answer kConfirmed) and NO (answer kDeclined) buttons.
class Popup_ask : public Popup_system {
 public:
  static constexpr double kOkRadius = 70;
  static constexpr double kNoRadius = 50;

  qv::SpriteId button_ok = qv::kNoSprite;
  qv::SpriteId button_not = qv::kNoSprite;

  void create() override;
  void endStep() override;
  // Back answers NO.
  bool takeBack() override;
  void drawGui(qv::Canvas& canvas) override;
};

}  // namespace qv::game
