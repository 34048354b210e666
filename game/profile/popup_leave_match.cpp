/*
 * Puts a leave question in front of whatever pop-ups are showing: create() pauses them and
 * remembers them, onGoing() shows them again, and a yes changes the screen.
 */
#include "game/profile/popup_leave_match.h"

#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/ui/screen_names.h"

namespace qv::game {

void Popup_leaveMatch::create() {
  Popup_ask::create();
  H = kHeight;
  title = Trans("leave_match_title");
  text = Trans("leave_match_text");
  room_ = screens::kMainMenu;
  game().world().each<Popup>([&](Popup& p) {
    // One that is already paused is not remembered, so onGoing() will not bring up a pop-up that
    // was hidden for another reason.
    if (&p == this || p.paused) return;
    p.paused = true;
    heldBack_.push_back(p.refAs<Popup>());
  });
  paused = false;
  stopTimer(kQueueTimer);
}

void Popup_leaveMatch::signal(int number) {
  switch (number) {
    case kConfirmed: game().gotoScreen(room_); break;
    default: Popup_ask::signal(number); break;
  }
}

void Popup_leaveMatch::onGoing() {
  // A pop-up destroyed in the meantime reads as null and is skipped.
  for (const Ref<Popup>& p : heldBack_)
    if (Popup* shown = p.get()) shown->paused = false;
}

}  // namespace qv::game
