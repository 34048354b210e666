#include "game/ui/popup_text_box.h"

#include <string>

#include "engine/core/game.h"
#include "game/ui/fonts.h"

namespace qv::game {
namespace {

constexpr double kFieldMargin = 50;
constexpr double kFieldHeight = 70;
constexpr double kFieldPadding = 20;

}  // namespace

void Popup_textBox::create() {
  Popup_ok::create();
  H = 656;
  keys = game().create<keyboard>(0, 0);
  keys->change = {ref(), kTextChanged};
  keys->finish = {ref(), kEntryFinished};
  setTimer(kCaretTimer, 1);
}

void Popup_textBox::timer(int slot) {
  if (slot != kCaretTimer) {
    Popup_ok::timer(slot);
    return;
  }
  bool showing = caret[0] != '\0';
  caret = showing ? "" : "|";
  setTimer(kCaretTimer, showing ? kCaretOffFrames : kCaretOnFrames);
}

void Popup_textBox::signal(int number) {
  switch (number) {
    case kTextChanged:
      if (keys) text = keys->text;
      break;
    case kEntryFinished: exit_ = true; break;
    default: Popup_ok::signal(number);
  }
}

void Popup_textBox::onGoing() {
  callback.run();
  if (keys) keys->destroy();
}

void Popup_textBox::destroyed() {
  // Removed from outside, the box still takes its keyboard with it.
  if (keys) keys->destroy();
}

void Popup_textBox::drawEntry(Canvas& canvas) const {
  // The typed text is black, so it sits on a light strip whatever the panel's colour.
  const double w = W - 2 * kFieldMargin;
  const double top = text_y - kFieldHeight / 2;
  canvas.fillRect(x - w / 2, top, x + w / 2, top + kFieldHeight, Colour::rgb(246, 240, 222), alpha);
  TextStyle style = normalText(canvas, HAlign::Left, VAlign::Middle);
  style.colour = colours::black;
  style.alpha = alpha;
  canvas.drawText(x - w / 2 + kFieldPadding, text_y, text + caret, style);
}

void Popup_textBox::drawGui(Canvas& canvas) {
  if (paused) return;
  // The body text is the entry itself, so it is drawn once, on its field.
  drawPanel(canvas);
  drawTitle(canvas);
  drawOkButton(canvas, x);
  if (text_draw) drawEntry(canvas);
}

}  // namespace qv::game
