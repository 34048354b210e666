#pragma once

#include "engine/core/entity.h"

namespace qv::game {

// The screen's background picture stretched over the whole view, behind everything else.
class background : public qv::Entity {
 public:
  static constexpr int kDepth = 1;

  void create() override;
  void draw(qv::Canvas& canvas) override;
};

}  // namespace qv::game
