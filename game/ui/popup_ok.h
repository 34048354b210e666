#pragma once

#include "game/ui/popup_system.h"

namespace qv::game {

// A system pop-up with one pulsing OK button on its button line.
class Popup_ok : public Popup_system {
 public:
  static constexpr double kPressRadius = 70;

  qv::SpriteId button_spr = qv::kNoSprite;

  void create() override;
  void endStep() override;
  // Back closes it as OK does.
  bool takeBack() override;
  void drawGui(qv::Canvas& canvas) override;

 protected:
  void drawOkButton(qv::Canvas& canvas, double atX) const;
};

// Draws a button picture, or a labelled disc when the picture is missing.
void drawButton(qv::Canvas& canvas, qv::SpriteId sprite, double x, double y, double scale,
                double alpha, const char* fallbackLabel);

}  // namespace qv::game
