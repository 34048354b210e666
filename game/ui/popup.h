#pragma once

#include "engine/core/entity.h"

namespace qv::game {

// The base of every dialog. While any pop-up exists the screen's buttons ignore presses.
class Popup : public qv::Entity {
 public:
  // Pop-ups draw in front of the screen's controls; the wait sign in front of everything.
  static constexpr int kDepth = -10000;

  bool paused = false;

  void create() override { depth = kDepth; }
  // Pop-ups live on the GUI layer: their sprite, if any, is not drawn in the room.
  void draw(qv::Canvas&) override {}

  // The back key while this pop-up is in front. True when the pop-up took the key (it closes, or
  // it cannot be closed and the key does nothing); false when it steps aside and lets the screen
  // behind it go back.
  virtual bool takeBack() { return true; }
  // While it is in front, Backspace edits its text and only Escape is a back key.
  virtual bool typesText() const { return false; }
  // Whether the screen's back arrow waits while this pop-up is open.
  virtual bool holdsBackArrow() const { return true; }
};

// The number of pop-ups of every kind that exist; true when one or more.
int Popup_isOn();
// The shown pop-up drawn in front of the others, or none.
Popup* Popup_front();
// Whether any pop-up keeps the back arrow from acting.
bool Popup_holdsBackArrow();

}  // namespace qv::game
