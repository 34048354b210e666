/*
 * Shows a swaying sign with a caption in the middle of the GUI and plays a looping sound for as
 * long as the entity exists. create() looks up the pictures and starts the sound, step() updates
 * position and angle, and drawGui() draws from them, with plain shapes where a picture was not
 * found.
 */
#include "game/ui/popup_wait.h"

#include <cmath>

#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/ui/fonts.h"
#include "game/ui/picture_names.h"

namespace qv::game {

void Popup_wait::create() {
  depth = kDepth;
  sprite = game().canvas().findSprite(pictures::kWaitSign);
  lettering = game().canvas().findSprite(pictures::kWaitLettering);
  centre();
  clock = Sound_Adapter_play(kSoundClock, 0, true);
}

void Popup_wait::centre() {
  x = game().canvas().guiWidth() / 2;
  y = game().canvas().guiHeight() / 2;
}

void Popup_wait::step() {
  // Repeated every step so the sign stays in the middle when the GUI size changes.
  centre();
  angle = 10 * Tweetline_sin(tween, 0.1);
}

void Popup_wait::drawGui(Canvas& canvas) {
  if (lettering != kNoSprite) {
    // The translator's index picks the frame, so the caption picture needs its frames in that
    // order.
    canvas.drawSprite(lettering, Translator_index(), x, y - 320, 0.5, 0.5, 0, colours::white, alpha);
  } else {
    canvas.drawText(x, y - 320, "...", bigText(canvas));
  }
  if (sprite != kNoSprite) {
    canvas.drawSprite(sprite, 0, x, y, xscale, yscale, angle, colour, alpha);
    return;
  }
  // Without its picture: an hourglass of two triangles, rocking with the angle.
  const double r = 60;
  const double a = angle * 3.14159265358979 / 180;
  auto at = [&](double px, double py) {
    return Vertex{static_cast<float>(x + px * std::cos(a) + py * std::sin(a)),
                  static_cast<float>(y - px * std::sin(a) + py * std::cos(a)),
                  Colour::rgb(236, 228, 204)};
  };
  // Index 2 is the waist both triangles share: vertices 0 to 2 make the upper half, 2 to 4 the
  // lower.
  Vertex glass[] = {at(-r, -r), at(r, -r), at(0, 0), at(-r, r), at(r, r)};
  canvas.triangleStrip(std::span<const Vertex>(glass, 3));
  canvas.triangleStrip(std::span<const Vertex>(glass + 2, 3));
}

// The sound loops, so it would play on after the sign is gone.
void Popup_wait::destroyed() { Sound_Adapter_stop(clock); }

}  // namespace qv::game
