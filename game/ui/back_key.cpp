/*
 * Offers a back key press to the front pop-up, then to the screen.
 */
#include "game/ui/back_key.h"

#include "engine/core/game.h"
#include "game/ui/popup.h"

namespace qv::game {

void Back_key::step() {
  const Input& input = game().input();
  const bool escape = input.keyPressed(keys::Escape);
  const bool backspace = input.keyPressed(keys::Backspace);
  if (!escape && !backspace) return;
  if (Popup* front = Popup_front()) {
    // Backspace alone is left to a pop-up that takes typing; Escape still goes on.
    if (!escape && front->typesText()) return;
    if (front->takeBack()) return;
  }
  Back_action* action = nullptr;
  // With several, the last one visited wins.
  game().world().each<Back_action>([&](Back_action& a) { action = &a; });
  if (action) action->backByKey();
}

}  // namespace qv::game
