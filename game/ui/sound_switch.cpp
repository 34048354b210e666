/*
 * Switches sound on and off and shows the state as the frame. A press counts in step when no
 * pop-up is open; pressedNow is virtual, so the room and GUI variants share the toggling and
 * differ in how they test the press. The state itself is kept behind the Sound_Adapter calls and
 * read back after each change.
 */
#include "game/ui/sound_switch.h"

#include <cmath>

#include "engine/core/game.h"
#include "engine/sys/audio.h"
#include "game/services/sound_adapter.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/picture_names.h"
#include "game/ui/popup.h"

namespace qv::game {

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
    // Sounds already playing are cut off here; switching on again does not restart them in this
    // method.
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

// Left empty so that the switch shows on the GUI layer and not on the room layer too.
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
