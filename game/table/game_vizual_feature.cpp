/*
 * Moves a sign out to a centre point and back, then fades it, with two chained timers switching
 * the phases and step() easing towards whatever the flags select. create() takes the position at
 * that moment as the start, which the return flight and resizing rely on. The pass sign adds its
 * sprites and sound on top of this motion.
 */
#include "game/table/game_vizual_feature.h"

#include "engine/core/game.h"
#include "game/art/sound_art.h"
#include "game/i18n/translator.h"
#include "game/services/sound_adapter.h"
#include "game/table/table_pictures.h"

namespace qv::game {

void Game_vizual_feature::create() {
  depth = kDepth;
  startX = x;
  startY = y;
  xscale = yscale = startScale;
  centreX = game().canvas().guiWidth() / 2;
  centreY = game().canvas().guiHeight() / 2;
  // Only the outward timer starts here; its firing sets the return one, so the fade begins after
  // about 30 + 60 frames.
  setTimer(kOutTimer, kOutFrames);
}

// A 200 by 100 sprite gives a 100 by 50 box at scale 0.5; without sprite info the box has no size.
Rect Game_vizual_feature::centreBox() const {
  const SpriteInfo* info = game().canvas().spriteInfo(sprite);
  const double w = (info ? info->width : 0) * kCentreScale;
  const double h = (info ? info->height : 0) * kCentreScale;
  return {centreX - w / 2, centreY - h / 2, w, h};
}

void Game_vizual_feature::guiResized(const GuiResize& resize) {
  const double newStartX = resize.edgeX(startX);
  const double newStartY = resize.edgeY(startY);
  // Shifting by the start's own movement keeps a sign in flight at the same offset: if the start
  // goes from 100 to 120, an x of 300 becomes 320.
  x += newStartX - startX;
  y += newStartY - startY;
  startX = newStartX;
  startY = newStartY;
  centreX = resize.centredX(centreX);
  centreY = resize.centredY(centreY);
}

void Game_vizual_feature::holdInPlace() {
  flying = false;
  // Both timers must stop, as either one left running would lead to the fade.
  stopTimer(kOutTimer);
  stopTimer(kBackTimer);
  x = startX;
  y = startY;
  xscale = yscale = startScale;
}

void Game_vizual_feature::timer(int slot) {
  switch (slot) {
    case kOutTimer:
      toCenter = false;
      setTimer(kBackTimer, kBackFrames);
      break;
    case kBackTimer: alpha_out = true; break;
    default: break;
  }
}

void Game_vizual_feature::step() {
  if (flying) {
    const double aimX = toCenter ? centreX : startX;
    const double aimY = toCenter ? centreY : startY;
    const double aimScale = toCenter ? kCentreScale : startScale;
    // Each frame covers a tenth of what remains: from 200 pixels away it moves 20, then 18. After
    // 30 frames about 4% of the distance is left.
    x += (aimX - x) / K;
    y += (aimY - y) / K;
    xscale += (aimScale - xscale) / K;
    yscale = xscale;
  }
  if (alpha_out) {
    alpha -= alpha_out_step;
    // A hair below 0, so that twenty steps of 0.05 (which land a rounding error under 0) still show.
    if (alpha < -1e-9) destroy();
  }
}

void Game_vizual_feature::drawGui(Canvas& canvas) {
  if (sprite != kNoSprite) canvas.drawSprite(sprite, static_cast<int>(frame), x, y, xscale, yscale, angle, colour, alpha);
}

void Game_block::create() {
  Game_vizual_feature::create();
  const Canvas& canvas = game().canvas();
  sprite = canvas.findSprite(table_pictures::kSignPass);
  lettering = canvas.findSprite(table_pictures::kLetteringPass);
  Sound_Adapter_play(art::kSoundPass, 0, false);
}

void Game_block::drawGui(Canvas& canvas) {
  Game_vizual_feature::drawGui(canvas);
  // The frame is looked up at each draw, so the lettering follows the current language index.
  if (lettering != kNoSprite) canvas.drawSprite(lettering, Translator_index(), x, y, xscale, yscale, 0, colours::white, alpha);
}

}  // namespace qv::game
