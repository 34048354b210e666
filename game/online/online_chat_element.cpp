/*
 * Each item tests for a press on itself in its own step and hands itself to its owner's choose();
 * the panel then asks it for message(). A text answers with its string, an emoji with the code
 * built from its index. Both draw on the GUI layer, with a plain shape when the picture is not
 * found.
 */
#include "game/online/online_chat_element.h"

#include "engine/core/game.h"
#include "game/online/online_chat_controller.h"
#include "game/online/online_chat_texts.h"
#include "game/ui/fonts.h"
#include "game/ui/gui_coordinates.h"

namespace qv::game {

namespace {

constexpr const char* kTextItemPicture = "Spr_chat_text_item";
constexpr const char* kEmojiPicture = "Spr_emoji";
const Colour kTextInk = Colour::rgb(40, 34, 26);
// The text item's bubble has its tail below: the text sits a little above the picture's centre.
constexpr double kTextRaise = 8;
// Without pictures an item still has a box to press.
constexpr double kFallbackHalfWidth = 60;
constexpr double kFallbackHalfHeight = 30;

}  // namespace

void Online_Chat_element::create() {
  depth = Popup::kDepth - 1;
}

// Stricter than the test in the drawGui() methods, which look only for a missing or paused panel.
// While the panel slides out with exit_ set, its items are still drawn but can no longer be
// pressed.
bool Online_Chat_element::live() const {
  const Online_Chat_controller* panel = owner.get();
  return panel != nullptr && !panel->paused && !panel->exit_;
}

void Online_Chat_element::step() {
  // live() has to come first: it is what proves that owner is not null before the call through it.
  if (live() && isPressed_gui(*this)) owner->choose(*this);
}

void Online_Chat_text::create() {
  Online_Chat_element::create();
  sprite = game().canvas().findSprite(kTextItemPicture);
  xscale = yscale = kScale;
  if (sprite == kNoSprite) setBox(-kFallbackHalfWidth, -kFallbackHalfHeight, kFallbackHalfWidth, kFallbackHalfHeight);
}

void Online_Chat_text::drawGui(Canvas& canvas) {
  if (owner.get() == nullptr || owner->paused) return;
  if (sprite != kNoSprite) {
    canvas.drawSprite(sprite, 0, x, y, xscale, yscale, 0, colours::white, alpha);
  } else {
    const Rect box = boundingBox();
    canvas.fillRect(box.x, box.y, box.x + box.w, box.y + box.h, colours::white, alpha);
  }
  TextStyle style = normalText(canvas);
  style.colour = kTextInk;
  style.alpha = alpha;
  canvas.drawText(x, y - kTextRaise, text, style);
}

void Online_Chat_emoji::create() {
  Online_Chat_element::create();
  sprite = game().canvas().findSprite(kEmojiPicture);
  xscale = yscale = kScale;
  if (sprite == kNoSprite) setBox(-kFallbackHalfHeight, -kFallbackHalfHeight, kFallbackHalfHeight, kFallbackHalfHeight);
}

void Online_Chat_emoji::drawGui(Canvas& canvas) {
  if (owner.get() == nullptr || owner->paused) return;
  if (sprite != kNoSprite) {
    // The index serves as the picture's frame and as the number in the sent code, so the order of
    // the frames must match the emoji numbers.
    canvas.drawSprite(sprite, index, x, y, xscale, yscale, 0, colours::white, alpha);
  } else {
    canvas.fillCircle(x, y, kFallbackHalfHeight, Colour::rgb(240, 200, 60), alpha);
  }
}

std::string Online_Chat_emoji::message() const { return Online_Chat_emojiCode(index); }

}  // namespace qv::game
