/*
 * Slides signs across the table and lets each kind add its own picture, sound and follow-up. A
 * sign is created paused off-screen; the enter timer picks its resting spot, calls onEnter() and
 * starts the leave timer, which sets exit_. From then on endStep() aims it past the right edge
 * until it arrives, calls onGone() and destroys it. Derived signs call the base methods first and
 * then adjust scale, depth or timers.
 */
#include "game/match/game_vizual_inout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game.h"
#include "game/art/sound_art.h"
#include "game/i18n/translator.h"
#include "game/match/dominoes_controller.h"
#include "game/match/dominoes_player.h"
#include "game/match/popup_dominoes_blocked_game_points.h"
#include "game/services/sound_adapter.h"
#include "game/table/game_vizual_feature.h"
#include "game/table/table_pictures.h"
#include "game/ui/picture_names.h"

namespace qv::game {

namespace {

constexpr double kSignScale = 0.5;
constexpr double kStartScale = 0.7;
constexpr int kSignPriority = 100;
constexpr int kLanguages = 3;

}  // namespace

void Game_vizual_inOut::create() {
  depth = kDepth;
  xscale = yscale = kSignScale;
  const Canvas& canvas = game().canvas();
  // Off-screen left as a system pop-up waits, aiming at the GUI centre.
  const SpriteInfo* panel = canvas.spriteInfo(canvas.findSprite(pictures::kPopupPanel));
  // Without the panel picture 635 stands in for its width, which puts x at -735.
  x = -(panel ? panel->width : 635) - 100;
  y = canvas.guiHeight() / 2;
  goX = canvas.guiWidth() / 2;
  goY = canvas.guiHeight() / 2;
  paused = true;
  // The wait lets a derived create() finish first, so its scale and lettering count when the
  // resting spot is chosen.
  setTimer(kEnterTimer, 1);
}

void Game_vizual_inOut::timer(int slot) {
  switch (slot) {
    case kEnterTimer: {
      paused = false;
      // It slides in level with the spot it rests at, so that it crosses no tile on its way.
      const SignSpot spot = Sign_spotOnTable(game(), this, extent());
      goX = spot.x;
      goY = spot.y;
      y = goY;
      placed = true;
      onEnter();
      // Counted from the start of the slide, so the way in uses up part of these frames.
      setTimer(kLeaveTimer, kStayFrames);
      break;
    }
    case kLeaveTimer: exit_ = true; break;
    default: break;
  }
}

void Game_vizual_inOut::guiResized(const GuiResize& resize) {
  x = resize.centredX(x);
  y = resize.centredY(y);
  goX = resize.centredX(goX);
  goY = resize.centredY(goY);
  // A sign still waiting has no spot yet; its enter timer will choose one on the new table.
  if (!placed) return;
  const SignSpot spot = Sign_spotOnTable(game(), this, extent());
  goX = spot.x;
  goY = spot.y;
  y = goY;
}

void Game_vizual_inOut::step() {
  if (paused) return;
  // Each step covers a fifth of what is left: 500 pixels away becomes 400, then 320, so the sign
  // slows as it nears its aim.
  x += (goX - x) / K;
  y += (goY - y) / K;
}

void Game_vizual_inOut::endStep() {
  if (!exit_) return;
  const Canvas& canvas = game().canvas();
  // Set anew each frame while leaving, so it overrides the resting spot that guiResized() may have
  // put back and follows the current width.
  goX = canvas.guiWidth() + kExitMargin;
  if (std::hypot(goX - x, goY - y) < kArrivedWithin) {
    onGone();
    destroy();
  }
}

SignExtent Game_vizual_inOut::extent() const {
  const Canvas& canvas = game().canvas();
  // Measured from pictureName() because sprite is not set until onEnter(), after the spot is
  // chosen. A picture 400 wide at scale 0.5 reaches 100 to either side.
  const SpriteInfo* info = canvas.spriteInfo(canvas.findSprite(pictureName()));
  if (!info) return {};
  return {info->width * xscale / 2, info->height * yscale / 2, info->height * yscale / 2};
}

void Game_vizual_inOut::drawGui(Canvas& canvas) {
  if (paused || sprite == kNoSprite) return;
  canvas.drawSprite(sprite, static_cast<int>(frame), x, y, xscale, yscale, 0, colour, alpha);
}

void Game_start::create() {
  Game_vizual_inOut::create();
  xscale = yscale = kStartScale;
  if (Ref<Dominoes_controller> controller = Dominoes_controller_get()) rules_ = rules::Rules_number(controller->rules());
  lettering_ = game().canvas().findSprite(table_pictures::kLetteringRules);
  Sound_Adapter_play(art::kSoundMatchStart, 0, false);
}

const char* Game_start::pictureName() const { return table_pictures::kRules; }

SignExtent Game_start::extent() const {
  SignExtent out = Game_vizual_inOut::extent();
  if (const SpriteInfo* info = game().canvas().spriteInfo(lettering_)) {
    out.halfW = std::max(out.halfW, info->width * kLetteringScale / 2);
    // Lettering 100 pixels high reaches 200 + 100 * 0.6 / 2 = 230 above the resting point.
    out.above = std::max(out.above, kLetteringAbove + info->height * kLetteringScale / 2);
  }
  return out;
}

void Game_start::onEnter() {
  sprite = game().canvas().findSprite(pictureName());
  frame = rules_;
}

void Game_start::drawGui(Canvas& canvas) {
  Game_vizual_inOut::drawGui(canvas);
  if (paused) return;
  // Frames advance by 3 for each language index: rules_ 1 with language index 2 draws frame 7.
  canvas.drawSprite(lettering_, rules_ + kLanguages * Translator_index(), x, y - kLetteringAbove, kLetteringScale,
                    kLetteringScale, 0, colours::white, alpha);
}

void Game_yourTurn::create() {
  Game_vizual_inOut::create();
  depth = kFrontDepth;
  // Sets the base's enter timer again, so 30 frames replace the wait of 1.
  setTimer(kEnterTimer, kEnterAfter);
}

const char* Game_yourTurn::pictureName() const { return table_pictures::kSignYourTurn; }

void Game_yourTurn::onEnter() {
  sprite = game().canvas().findSprite(pictureName());
  Sound_Adapter_play(art::kSoundYourTurn, kSignPriority, false);
}

void Game_yourTurn::step() {
  Game_vizual_inOut::step();
  frame = Translator_index();
}

void Game_yourTurn::leave() {
  // Still waiting off-screen, so there is nothing to slide out.
  if (paused) {
    destroy();
    return;
  }
  stopTimer(kLeaveTimer);
  exit_ = true;
}

void Game_yourTurn_leaveAll() {
  Game::current().world().each<Game_yourTurn>([](Game_yourTurn& sign) { sign.leave(); });
}

void Game_blockedGame::create() {
  Game_vizual_inOut::create();
  // The blocked sign takes the centre alone.
  game().world().each<Game_yourTurn>([](Game_yourTurn& sign) { sign.destroy(); });
  if (Ref<Dominoes_controller> controller = Dominoes_controller_get()) {
    for (const std::string& uid : controller->list_order) {
      const Dominoes_player* seat = controller->seatOf(uid).get();
      if (!seat) continue;
      Ref<Game_block> mark = game().create<Game_block>(seat->signsX(), seat->y);
      mark->holdInPlace();
      marks.push_back(mark);
    }
  }
  setTimer(kFadeTimer, kFadeMarksAfter);
}

void Game_blockedGame::timer(int slot) {
  // The enter and leave slots belong to the base; without this call the sign would neither enter
  // nor leave.
  if (slot != kFadeTimer) {
    Game_vizual_inOut::timer(slot);
    return;
  }
  for (const Ref<Game_block>& mark : marks) {
    // A mark may be gone by now, so each reference is checked first.
    if (mark) mark->alpha_out = true;
  }
}

const char* Game_blockedGame::pictureName() const { return table_pictures::kSignBlockedGame; }

void Game_blockedGame::onEnter() { sprite = game().canvas().findSprite(pictureName()); }

void Game_blockedGame::step() {
  Game_vizual_inOut::step();
  frame = Translator_index();
}

void Game_blockedGame::onGone() { game().create<Popup_Dominoes_blockedGame_points>(0, 0); }

}  // namespace qv::game
