#pragma once

#include "engine/core/entity.h"

namespace qv::game {

// The first screen's start-up: one frame after the program starts it opens the main menu, or the
// stage the command line asked for. The digit fonts of the table are made with the art kit before
// the first screen.
class Game_init : public qv::Entity {
 public:
  void create() override;
  void timer(int slot) override;

 private:
  static constexpr int kGoTimer = 0;
};

// Asks the start-up to deal this stage and open its match instead of the main menu.
void Game_init_openStage(int rules, int stage);

}  // namespace qv::game
