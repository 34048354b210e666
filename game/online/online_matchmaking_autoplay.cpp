/*
 * Counts the steps in which the accept control can be tapped and taps it at the thirtieth in a
 * row.
 */
#include "game/online/online_matchmaking_autoplay.h"

#include "engine/core/game.h"
#include "game/online/dominoes_online_matchmaking_controls.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/popup.h"

namespace qv::game {

void OnlineMatchmaking_autoplay::create() {
  persistent = true;
  visible = false;
}

void OnlineMatchmaking_autoplay::endStep() {
  const auto accept = game().world().find<Dominoes_Online_Matchmaking_Accept>();
  if (!accept || accept->locked || Popup_isOn()) {
    // A locked control or an open pop-up starts the wait over, so the steps must be consecutive.
    shownFrames_ = 0;
    return;
  }
  if (++shownFrames_ < kAcceptAfter) return;
  shownFrames_ = 0;
  game().script().tap(X_toGUI(accept->x), Y_toGUI(accept->y));
}

}  // namespace qv::game
