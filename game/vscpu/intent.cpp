#include "game/vscpu/intent.h"

#include "engine/core/game.h"

namespace qv::game {

void intent::create() {
  persistent = true;
  visible = false;
  setTimer(kGoneTimer, 1);
}

// Made outside a frame's step (at start-up, by a test), its first frame may end before the change
// of screen it is meant for: it then waits for that change.
void intent::timer(int slot) {
  if (slot != kGoneTimer) return;
  if (carried_ || ++waited_ >= kWaitForScreen) {
    destroy();
    return;
  }
  setTimer(kGoneTimer, 1);
}

void intent::screenStart() {
  carried_ = true;
  setTimer(kGoneTimer, 1);
}

qv::Ref<intent> intent_withDocument(std::string documentText) {
  auto made = Game::current().create<intent>(0, 0);
  made->json = std::move(documentText);
  return made;
}

qv::Ref<intent> intent_withRules(int rules) {
  auto made = Game::current().create<intent>(0, 0);
  made->rules_indx = rules;
  return made;
}

}  // namespace qv::game
