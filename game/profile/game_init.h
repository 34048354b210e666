#pragma once

#include "engine/core/entity.h"

namespace qv::game {

// The first screen's start-up. At once: the run's id-token listener (it lives for the whole run)
// and, one frame later, the anonymous sign-in (not awaited; Game_init_signedIn records when it completes), the update check, and then the
// stage the command line asked for, or the main menu when the player has a profile, or the
// first run. The frame rate is the engine's fixed 30 per second, a desktop pointer never turns
// a double tap into a secondary click, and the digit fonts of the table are made with the art
// kit before the first screen.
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
