/*
 * Turns a press on either button, or the back key, into an exit_option and sets exit_; the base
 * class then slides the panel out and raises the matching answer.
 */
#include "game/ui/popup_ask.h"

#include "engine/core/game.h"
#include "game/services/sound_adapter.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/picture_names.h"

namespace qv::game {

void Popup_ask::create() {
  Popup_system::create();
  button_ok = game().canvas().findSprite(pictures::kButtonOk);
  button_not = game().canvas().findSprite(pictures::kButtonNo);
}

void Popup_ask::endStep() {
  Popup_system::endStep();
  // False once exit_ is set, so a second press cannot change the answer.
  if (!acceptsPress()) return;
  if (isPressedNear_gui(x + 90, button_y, kOkRadius)) {
    exit_ = true;
    exit_option = kConfirmed;
    playClickSound();
  } else if (isPressedNear_gui(x - 90, button_y, kNoRadius)) {
    exit_ = true;
    exit_option = kDeclined;
    playClickSound();
  }
}

bool Popup_ask::takeBack() {
  if (acceptsPress()) {
    exit_ = true;
    exit_option = kDeclined;
    playClickSound();
  }
  // The key is used up even when the pop-up is already leaving.
  return true;
}

void Popup_ask::drawGui(Canvas& canvas) {
  if (paused) return;
  Popup_system::drawGui(canvas);
  drawButton(canvas, button_ok, x + 100, button_y, okButtonScale, alpha, "OK");
  drawButton(canvas, button_not, x - 100, button_y, 0.5, alpha, "NO");
}

}  // namespace qv::game
