/*
 * Shows short-lived signs by the seats that drift, fade and destroy themselves. The drop signs
 * wait for a timer their creator must set, and get their sprite and sound from the derived types.
 * The fives sign appears at once and sets its own timer, which delays only the fade.
 */
#include "game/table/game_vizual_one.h"

#include "engine/core/game.h"
#include "game/art/sound_art.h"
#include "game/services/sound_adapter.h"
#include "game/table/table_pictures.h"

namespace qv::game {

namespace {

constexpr double kSignScale = 0.5;
constexpr int kSignPriority = 100;

void drawSign(const Entity& e, Canvas& canvas) {
  if (e.sprite != kNoSprite)
    canvas.drawSprite(e.sprite, static_cast<int>(e.frame), e.x, e.y, e.xscale, e.yscale, 0, e.colour, e.alpha);
}

}  // namespace

// Works through signEntity() because this base is not an Entity itself, so both sign families
// share it.
void Seat_sign_follower::guiResized(const GuiResize& resize) {
  Entity& sign = signEntity();
  sign.x = resize.edgeX(sign.x);
  sign.y = resize.edgeY(sign.y);
}

void Game_vizual_one::create() {
  depth = kDepth;
  xscale = yscale = kSignScale;
}

void Game_vizual_one::timer(int slot) {
  if (slot != kShow) return;
  shown = true;
  // Played on appearance rather than in create(), so a delayed sign is not heard before it is
  // seen.
  Sound_Adapter_play(appearSound(), kSignPriority, false);
}

void Game_vizual_one::step() {
  if (!shown) return;
  y += step_y;
  alpha -= step_alpha;
  // The margin absorbs rounding, so from alpha 1 the sign goes after 20 steps of 0.05.
  if (alpha <= 1e-9) destroy();
}

void Game_vizual_one::drawGui(Canvas& canvas) {
  if (shown) drawSign(*this, canvas);
}

void Game_onePlus::create() {
  Game_vizual_one::create();
  sprite = game().canvas().findSprite(table_pictures::kSignPlusOne);
}

int Game_onePlus::appearSound() const { return art::kSoundPlusOne; }

void Game_oneMinus::create() {
  Game_vizual_one::create();
  sprite = game().canvas().findSprite(table_pictures::kSignMinusOne);
}

int Game_oneMinus::appearSound() const { return art::kSoundMinusOne; }

void Game_addFives::create() {
  depth = kDepth;
  xscale = yscale = kSignScale;
  sprite = game().canvas().findSprite(table_pictures::kSignFives);
  Sound_Adapter_play(art::kSoundFives, 0, false);
  setTimer(kFadeTimer, kHoldFrames);
}

void Game_addFives::timer(int slot) {
  if (slot == kFadeTimer) fading = true;
}

void Game_addFives::step() {
  // The drift also runs during the hold: about 30 pixels up in 20 frames, then 25 more frames
  // while alpha falls by 0.04 each.
  y += step_y;
  if (!fading) return;
  alpha -= step_alpha;
  if (alpha <= 1e-9) destroy();
}

void Game_addFives::drawGui(Canvas& canvas) { drawSign(*this, canvas); }

}  // namespace qv::game
