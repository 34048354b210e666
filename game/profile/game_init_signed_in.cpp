/*
 * Waits for the one sign-in reply whose id matches `request`, records or logs the outcome, and
 * then destroys itself.
 */
#include "game/profile/game_init_signed_in.h"

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "game/services/analytics.h"

namespace qv::game {

void Game_init_signedIn::create() {
  // Game_init changes screen right after creating this entity, which must survive that to hear the
  // reply.
  persistent = true;
  visible = false;
}

void Game_init_signedIn::async(const AsyncEvent& event) {
  if (event.kind != AsyncKind::Auth || event.type != "signIn" || event.id != request) return;
  if (event.status == AsyncStatus::Completed)
    Analytics_logLogin("anonymous");
  else
    logLine("profile", "the start-up's anonymous sign-in was refused (HTTP " + std::to_string(event.httpStatus) + ")");
  destroy();
}

}  // namespace qv::game
