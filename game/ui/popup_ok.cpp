/*
 * Closes a system pop-up through one button or the back key. Both only set exit_ and leave
 * exit_option at its default of 0, so the base class raises kConfirmed when the panel has slid
 * out.
 */
#include "game/ui/popup_ok.h"

#include "engine/core/game.h"
#include "game/services/sound_adapter.h"
#include "game/ui/fonts.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/picture_names.h"

namespace qv::game {

void drawButton(Canvas& canvas, SpriteId sprite, double x, double y, double scale, double alpha,
                const char* fallbackLabel) {
  if (sprite != kNoSprite) {
    canvas.drawSprite(sprite, 0, x, y, scale, scale, 0, colours::white, alpha);
    return;
  }
  // At scale 0.5 the disc has a radius of 60 and the label is drawn at scale 1.
  canvas.fillCircle(x, y, 120 * scale, Colour::rgb(236, 228, 204), alpha);
  TextStyle style = normalText(canvas);
  style.colour = colours::black;
  style.xscale = style.yscale = 2 * scale;
  style.alpha = alpha;
  canvas.drawText(x, y, fallbackLabel, style);
}

void Popup_ok::create() {
  Popup_system::create();
  button_spr = game().canvas().findSprite(pictures::kButtonOk);
}

void Popup_ok::endStep() {
  Popup_system::endStep();
  // The base endStep may just have destroyed the pop-up, which acceptsPress also checks.
  if (acceptsPress() && isPressedNear_gui(x, button_y, kPressRadius)) {
    exit_ = true;
    playClickSound();
  }
}

bool Popup_ok::takeBack() {
  if (acceptsPress()) {
    exit_ = true;
    playClickSound();
  }
  return true;
}

void Popup_ok::drawOkButton(Canvas& canvas, double atX) const {
  drawButton(canvas, button_spr, atX, button_y, okButtonScale, alpha, "OK");
}

void Popup_ok::drawGui(Canvas& canvas) {
  if (paused) return;
  Popup_system::drawGui(canvas);
  drawOkButton(canvas, x);
}

}  // namespace qv::game
