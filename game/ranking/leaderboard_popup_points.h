#pragma once
// The points pop-up of a finished match: "+" and the points won, then their delivery to the score
// service.

#include "game/ui/popup_ok.h"

namespace qv::game {

class Leaderboard_popup_points : public Popup_ok {
 public:
  static constexpr double kHeight = 656;
  static constexpr double kPanelSide = 600;
  static constexpr double kPointsAbove = 100;
  static constexpr double kLetteringBelow = 10;

  int points = 1;

  void create() override;
  void timer(int slot) override;
  void drawGui(qv::Canvas& canvas) override;

 private:
  static constexpr int kDeliverTimer = kFirstFreeTimer;

  qv::SpriteId points_panel = qv::kNoSprite;
  qv::SpriteId title_lettering = qv::kNoSprite;
  qv::SpriteId points_lettering = qv::kNoSprite;
  qv::FontId digits = qv::kNoFont;
};

}  // namespace qv::game
