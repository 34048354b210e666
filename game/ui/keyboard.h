#pragma once

#include <string>

#include "engine/core/entity.h"
#include "game/ui/entity_callback.h"

namespace qv::game {

// Feeds typed text to its owner. On the desktop it reads the typed-text buffer, Backspace and
// Enter; on phones it reads the system's on-screen keyboard. The owner sets the change and the
// finish callbacks right after creating it, and reads or writes `text` in them. The finish
// callback runs exactly once: when the entry ends, or when the owner removes the keyboard.
class keyboard : public qv::Entity {
 public:
  static constexpr int kGraceTimer = 0;
  static constexpr int kGraceFrames = 10;
  static constexpr int kLineFeed = 10;

  std::string text;
  EntityCallback change;
  EntityCallback finish;
  // The system's on-screen keyboard (Android and iOS); the platform name decides which rule
  // recognises its Done key.
  bool systemKeyboard = false;
  std::string platform;
  bool finishRun = false;

  void create() override;
  void step() override;
  void destroyed() override;

 private:
  void stepDesktop();
  void stepSystem();
  bool systemDoneKey(const std::string& buffer) const;
  void changeStep();
  void finishEntry() { destroy(); }

  std::string previousBuffer;
  int previousLastKey = 0;
  std::string previousLastChar;
  bool typedOnce = false;
  // The engine cannot tell whether the system keyboard is still on screen; it is taken to be
  // shown from opening until the entry ends.
  bool systemKeyboardShown = false;
};

}  // namespace qv::game
