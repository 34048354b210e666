/*
 * Answers questions about the open pop-ups by walking the world afresh on each call.
 */
#include "game/ui/popup.h"

#include "engine/core/game.h"

namespace qv::game {

int Popup_isOn() { return Game::current().world().count<Popup>(); }

Popup* Popup_front() {
  Popup* front = nullptr;
  Game::current().world().each<Popup>([&](Popup& p) {
    // Lower depth is nearer the front; on a tie the later visited wins.
    if (!p.paused && (!front || p.depth <= front->depth)) front = &p;
  });
  return front;
}

bool Popup_holdsBackArrow() {
  bool holds = false;
  Game::current().world().each<Popup>([&](Popup& p) { holds = holds || p.holdsBackArrow(); });
  return holds;
}

}  // namespace qv::game
