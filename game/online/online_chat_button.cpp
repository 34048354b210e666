/*
 * Each step sets the button's pulsing scale and then tests for a press on it, which creates the
 * chat panel as long as no pop-up is on. The room button and the GUI button share that step and
 * the drawing; they differ in the hit test, pressedNow(), and in the layer they draw on.
 */
#include "game/online/online_chat_button.h"

#include "engine/core/game.h"
#include "game/online/online_chat_controller.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/popup.h"

namespace qv::game {

namespace {

constexpr const char* kButtonPicture = "Spr_button_chat";
// Without its picture the button is a disc of the picture's size.
constexpr double kFallbackRadius = 100;

}  // namespace

void Online_Chat_button::create() {
  sprite = game().canvas().findSprite(kButtonPicture);
  xscale = yscale = kSmallScale;
  if (sprite == kNoSprite) setBox(-kFallbackRadius, -kFallbackRadius, kFallbackRadius, kFallbackRadius);
}

bool Online_Chat_button::pressedNow() const {
  const Input::Pointer& p = game().input().pointer();
  return p.pressed && containsPoint(p.roomX, p.roomY);
}

void Online_Chat_button::step() {
  // The scale is set before the early return, so the button goes on pulsing under an open pop-up.
  xscale = yscale = Tweetline_nullnulljumpjump(tween_, kPulseStep, "", kSmallScale, kLargeScale);
  if (Popup_isOn() || !pressedNow()) return;
  game().create<Online_Chat_controller>(0, 0);
}

void Online_Chat_button::drawButton(Canvas& canvas) const {
  if (sprite != kNoSprite) {
    canvas.drawSprite(sprite, 0, x, y, xscale, yscale, angle, colour, alpha);
    return;
  }
  canvas.fillCircle(x, y, kFallbackRadius * xscale, Colour::rgb(70, 160, 90), alpha);
}

void Online_Chat_button::draw(Canvas& canvas) { drawButton(canvas); }

void Online_Chat_button_gui::create() {
  Online_Chat_button::create();
  place();
}

// Runs again on a resize, as the place is measured from the far edges: a layer 720 wide gives x =
// 720 - 65 = 655.
void Online_Chat_button_gui::place() {
  const Canvas& canvas = game().canvas();
  x = canvas.guiWidth() - kFromRight;
  y = canvas.guiHeight() - kFromBottom;
}

void Online_Chat_button_gui::guiResized(const GuiResize&) { place(); }

void Online_Chat_button_gui::drawGui(Canvas& canvas) { drawButton(canvas); }

bool Online_Chat_button_gui::pressedNow() const { return isPressed_gui(*this); }

}  // namespace qv::game
