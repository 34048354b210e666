#pragma once

#include <string>

#include "game/ui/popup_text_box.h"

namespace qv::game {

// The room-code box: a text field with the code in upper case and a paste button. A paste
// keeps the last five characters of the clipboard in upper case, and the keyboard goes on from
// the pasted code, so later typing or a later change never drops it.
class Popup_textBox_code : public Popup_textBox {
 public:
  static constexpr std::size_t kCodeLength = 5;
  static constexpr double kPasteRadius = 60;
  // The paste picture is drawn as large as the place a press counts on.
  static constexpr double kPasteScale = 1.0;
  static constexpr double kFieldW = 380;
  static constexpr double kFieldH = 125;
  // The field and the paste button side by side, their centres this far from the panel's.
  static constexpr double kFieldX = -60;
  static constexpr double kPasteX = 215;
  static constexpr double kRowY = -75;
  static constexpr double kTextPadding = 20;

  // Shown dimmed in the empty field; it is not part of the code.
  std::string placeholder;

  void create() override;
  void signal(int number) override;
  void endStep() override;
  void drawGui(qv::Canvas& canvas) override;

  // Sets the code from a clipboard text.
  void paste(const std::string& clipboard);

 private:
  void drawCodeField(qv::Canvas& canvas) const;

  qv::SpriteId paste_spr = qv::kNoSprite;
  qv::SpriteId field_spr = qv::kNoSprite;
};

}  // namespace qv::game
