/*
 * Holds the first run until the auth client has a user id, checked every step, and then opens the
 * next screen; the title lettering follows the translator's language index.
 */
#include "game/profile/init_wait.h"

#include "engine/cloud/auth_client.h"
#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/ui/screen_names.h"

namespace qv::game {

void init_wait::create() { visible = false; }

void init_wait::step() {
  if (game().service<AuthClient>().userId().empty()) return;
  game().gotoScreen(screens::kFirstTimeOpen);
  destroy();
}

void init_EditYourProfile::create() { sprite = game().canvas().findSprite("Spr_lettering_editProfile"); }

void init_EditYourProfile::step() { frame = Translator_index(); }

}  // namespace qv::game
