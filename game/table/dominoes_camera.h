#pragma once

#include "engine/core/entity.h"

namespace qv::game {

// Keeps the whole chain in view: on a fit it frames the board tiles with a margin and glides the
// view a tenth of the way per frame, never closer than 760 x 760 room pixels. It only asks the
// view scaler for a safe zone; the GUI layer keeps the size it had when the camera was made.
class Dominoes_camera : public qv::Entity {
 public:
  static constexpr int kFit = 0;
  static constexpr double kGlideDivisor = 10;
  static constexpr double kStopWithin = 3;
  static constexpr double kSmallest = 760;
  static constexpr double kMargin = 500;
  static constexpr double kVerticalFactor = 0.9;

  double cam_x = 0;
  double cam_y = 0;
  double cam_w = kSmallest;
  double cam_h = kSmallest;
  bool moving = false;

  void create() override;
  void step() override;
  void signal(int number) override;
  void draw(qv::Canvas&) override {}

 private:
  void fit();
  void glide();
};

// Asks the screen's camera, if any, to frame the board again.
void Dominoes_camera_fit();

}  // namespace qv::game
