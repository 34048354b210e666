#pragma once

#include "engine/core/entity.h"

namespace qv::game {

// A development aid: the key P saves the frame, once drawn, as "Screenshoot_" + counter +
// ".png" in the data folder. The counter starts at 0 at each program start.
class Screenshot : public qv::Entity {
 public:
  static constexpr int kKey = 'p';

  void create() override;
  void beginStep() override;
  void step() override;

 private:
  bool pending_ = false;
};

struct ScreenshotCounter {
  int next = 0;
};

}  // namespace qv::game
