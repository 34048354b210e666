/*
 * Asks whether to resume the saved match and acts on the answer: confirming loads it, declining
 * deletes it and moves on to the rule choice.
 */
#include "game/vscpu/popup_last_match.h"

#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/ui/screen_names.h"
#include "game/vscpu/stage_save.h"

namespace qv::game {

void Popup_lastMatch::create() {
  // The base runs first, so the height and texts set below have the last word.
  Popup_ask::create();
  H = kHeight;
  title = Trans("Resume_title");
  text = Trans("Resume_description");
}

bool Popup_lastMatch::takeBack() {
  if (acceptsPress()) {
    exit_ = true;
    // signal() has no case of its own for this option, so the save file is left alone.
    exit_option = kDismissed;
  }
  return true;
}

void Popup_lastMatch::signal(int number) {
  switch (number) {
    case kConfirmed: Dominoes_stage_load(); break;
    case kDeclined:
      Dominoes_stage_delete();
      game().gotoScreen(screens::kChooseRules);
      break;
    default: Popup_ask::signal(number); break;
  }
}

}  // namespace qv::game
