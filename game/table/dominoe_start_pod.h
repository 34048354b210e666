#pragma once

#include "engine/core/entity.h"

namespace qv::game {

// The start marker at the room centre while the board is empty; its presence tells the hand
// that the first tile goes on "L" wherever it is dropped.
class Dominoe_startPod : public qv::Entity {
 public:
  static constexpr double kDotRadius = 10;

  void create() override;
  void draw(qv::Canvas& canvas) override;
};

}  // namespace qv::game
