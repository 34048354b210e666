#include "game/services/sound_adapter.h"

#include <cmath>

#include "engine/core/game.h"
#include "engine/base/log.h"
#include "engine/io/data_folder.h"
#include "engine/sys/audio.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/picture_names.h"
#include "game/ui/popup.h"

namespace qv::game {

bool Sound_Adapter_get() { return !Game::current().files().exists(kSoundOffFile); }

void Sound_Adapter_set(bool on) {
  DataFolder& files = Game::current().files();
  if (on) {
    if (files.exists(kSoundOffFile) && !files.remove(kSoundOffFile))
      logLine("sound", "could not delete sound.txt; sound stays off");
  } else if (!files.exists(kSoundOffFile) && !files.writeText(kSoundOffFile, "1")) {
    logLine("sound", "could not write sound.txt; sound stays on");
  }
}

SoundHandle Sound_Adapter_play(int number, int priority, bool loop) {
  if (!Sound_Adapter_get()) return std::nullopt;
  Game::current().audio().play(number, priority, loop);
  return number;
}

void Sound_Adapter_stop(const SoundHandle& handle) {
  if (handle) Game::current().audio().stop(*handle);
}

void playClickSound() { Sound_Adapter_play(kSoundClick, kClickPriority, false); }

void sound::create() {
  sprite = game().canvas().findSprite(pictures::kSoundSwitch);
  frame = Sound_Adapter_get() ? 1 : 0;
}

void sound::step() {
  if (Popup_isOn() || !pressedNow()) return;
  toggle();
}

bool sound::pressedNow() const {
  const Input::Pointer& p = game().input().pointer();
  return p.pressed && std::hypot(p.guiX - x, p.guiY - y) < kPressRadius;
}

void sound::toggle() {
  if (Sound_Adapter_get()) {
    game().audio().stopAll();
    Sound_Adapter_set(false);
  } else {
    Sound_Adapter_set(true);
  }
  frame = Sound_Adapter_get() ? 1 : 0;
}

void sound::draw(Canvas& canvas) {
  if (sprite != kNoSprite) {
    Entity::draw(canvas);
    return;
  }
  canvas.fillCircle(x, y, 30, frame > 0 ? colours::white : colours::grey, alpha);
}

void sound_gui::create() {
  sound::create();
  xscale = yscale = 0.3;
  if (sprite == kNoSprite) setBox(-60, -60, 60, 60);
}

void sound_gui::draw(Canvas& /*canvas*/) {}

void sound_gui::drawGui(Canvas& canvas) {
  if (sprite != kNoSprite) {
    canvas.drawSprite(sprite, static_cast<int>(frame), x, y, xscale, yscale, angle, colour, alpha);
    return;
  }
  // Without its picture: a disc, bright when on.
  canvas.fillCircle(x, y, 60 * xscale, frame > 0 ? colours::white : colours::grey, alpha);
}

bool sound_gui::pressedNow() const { return isPressed_gui(*this); }

}  // namespace qv::game
