#pragma once

#include "engine/core/entity.h"
#include "game/ui/view_scaler.h"

namespace qv::game {

// Fly-out sign: from where it is made it flies to its centre point (the GUI centre unless the
// creator moves it clear of the tiles) growing for 1 second, returns shrinking for 2 seconds, then
// fades out in 21 frames and goes.
class Game_vizual_feature : public qv::Entity, public ViewScaler_follower {
 public:
  static constexpr int kDepth = -10;
  static constexpr double K = 10;
  static constexpr double kCentreScale = 0.5;
  static constexpr int kOutFrames = 30;
  static constexpr int kBackFrames = 60;

  double startScale = 0.15;
  bool toCenter = true;
  bool alpha_out = false;
  double alpha_out_step = 0.05;
  double startX = 0;
  double startY = 0;
  double centreX = 0;
  double centreY = 0;

  void create() override;
  void timer(int slot) override;
  void step() override;
  void draw(qv::Canvas&) override {}
  void drawGui(qv::Canvas& canvas) override;
  // Its seat end stays by the seat, its centre end in the middle of the table.
  void guiResized(const GuiResize& resize) override;

  // Stays where it is at its start scale and keeps no timers (the blocked-game sign's seat marks).
  void holdInPlace();
  bool flies() const { return flying; }
  // Where it shows at its largest, around its centre point.
  qv::Rect centreBox() const;

 protected:
  // The return timer takes the lower slot: set while the outward one fires, it then starts counting
  // in the next frame like any other timer.
  static constexpr int kBackTimer = 0;
  static constexpr int kOutTimer = 1;
  bool flying = true;
};

// The pass sign at a seat: the pass badge with the "PASS" lettering of the language over it.
class Game_block : public Game_vizual_feature {
 public:
  void create() override;
  void drawGui(qv::Canvas& canvas) override;

 private:
  qv::SpriteId lettering = qv::kNoSprite;
};

}  // namespace qv::game
