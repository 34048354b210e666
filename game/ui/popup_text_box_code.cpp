/*
 * Takes a short code by typing or pasting and shows it in a wide field in place of the parent's
 * entry strip. Both ways end in `text`: the keyboard's change signal copies its text there, and a
 * press on the paste button sends the clipboard through paste(). Drawing then shows `text` with
 * the caret, or the placeholder while `text` is empty.
 */
#include "game/ui/popup_text_box_code.h"

#include "engine/core/game.h"
#include "engine/sys/clipboard.h"
#include "game/services/sound_adapter.h"
#include "game/ui/fonts.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/picture_names.h"
#include "game/ui/text_edit.h"

namespace qv::game {

void Popup_textBox_code::create() {
  Popup_textBox::create();
  text_draw = false;
  paste_spr = game().canvas().findSprite(pictures::kButtonPaste);
  field_spr = game().canvas().findSprite(pictures::kTextField);
}

void Popup_textBox_code::signal(int number) {
  if (number == kTextChanged) {
    // Not passed on to the parent, whose own case would put the keyboard's text back without the
    // upper-casing.
    if (keys) text = asciiUpper(keys->text);
    return;
  }
  Popup_textBox::signal(number);
}

void Popup_textBox_code::paste(const std::string& clipboard) {
  // The cut comes first: "room ab12c" gives "ab12c", then "AB12C".
  text = asciiUpper(utf8LastChars(clipboard, kCodeLength));
  // Without this the next change signal would overwrite the pasted code with what the keyboard
  // held before.
  if (keys) keys->text = text;
}

void Popup_textBox_code::endStep() {
  Popup_textBox::endStep();
  if (acceptsPress() && isPressedNear_gui(x + kPasteX, y + kRowY, kPasteRadius)) {
    playClickSound();
    paste(game().clipboard().text());
  }
}

void Popup_textBox_code::drawCodeField(Canvas& canvas) const {
  const double left = x + kFieldX - kFieldW / 2;
  const double top = y + kRowY - kFieldH / 2;
  if (field_spr != kNoSprite) {
    canvas.drawSpriteStretched(field_spr, 0, left, top, kFieldW, kFieldH, colours::white, alpha);
    return;
  }
  canvas.fillRect(left, top, left + kFieldW, top + kFieldH, Colour::rgb(12, 40, 28), alpha);
  canvas.outlineRect(left, top, left + kFieldW, top + kFieldH, 4, Colour::rgb(230, 220, 190), alpha);
}

void Popup_textBox_code::drawGui(Canvas& canvas) {
  if (paused) return;
  drawPanel(canvas);
  drawTitle(canvas);
  drawOkButton(canvas, x);
  drawCodeField(canvas);
  const bool hinting = text.empty() && !placeholder.empty();
  TextStyle style = hinting ? normalText(canvas) : bigText(canvas);
  style.alpha = hinting ? alpha * 0.55 : alpha;
  const std::string shown = hinting ? placeholder : text + caret;
  // Whatever it holds stays inside the field.
  const double room = kFieldW - 2 * kTextPadding;
  // Both scales get the same factor, so a long text shrinks to the 340 units of room without being
  // squeezed.
  if (const double width = canvas.textWidth(shown, style); width > room) style.xscale = style.yscale = room / width;
  canvas.drawText(x + kFieldX, y + kRowY, shown, style);
  drawButton(canvas, paste_spr, x + kPasteX, y + kRowY, kPasteScale, alpha, "Paste");
}

}  // namespace qv::game
