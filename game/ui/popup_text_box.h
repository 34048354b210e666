#pragma once

#include "engine/core/ref.h"
#include "game/ui/entity_callback.h"
#include "game/ui/keyboard.h"
#include "game/ui/popup_ok.h"

namespace qv::game {

// An OK pop-up that takes a line of text through a keyboard entity, with a blinking caret.
// When it goes (after OK or the keyboard's finish) it runs its callback, which reads `text`
// from the box, and removes its keyboard.
class Popup_textBox : public Popup_ok {
 public:
  static constexpr int kTextChanged = 1;
  static constexpr int kEntryFinished = 2;
  static constexpr int kCaretOnFrames = 6;
  static constexpr int kCaretOffFrames = 15;

  EntityCallback callback;
  qv::Ref<keyboard> keys;
  const char* caret = "";

  void create() override;
  void timer(int slot) override;
  void signal(int number) override;
  void drawGui(qv::Canvas& canvas) override;
  void destroyed() override;
  bool typesText() const override { return true; }

 protected:
  static constexpr int kCaretTimer = kFirstFreeTimer;
  static constexpr int kFirstFreeTextBoxTimer = kFirstFreeTimer + 1;

  void onGoing() override;
  // The entry line: the typed text and the caret, in black on a light strip.
  void drawEntry(qv::Canvas& canvas) const;
};

}  // namespace qv::game
