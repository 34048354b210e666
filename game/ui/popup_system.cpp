/*
 * Runs the life of a sliding panel. create() places it left of the layer and pauses it if another
 * pop-up exists; timers then refresh the layout and poll for its turn. step() eases the position
 * towards goX and goY, while endStep() waits for exit_, moves the goal past the right edge and
 * closes on arrival.
 */
#include "game/ui/popup_system.h"

#include <cmath>

#include "engine/core/game.h"
#include "game/ui/fonts.h"
#include "game/ui/picture_names.h"

namespace qv::game {

void Popup_system::create() {
  Popup::create();
  Canvas& canvas = game().canvas();
  panel_spr = canvas.findSprite(pictures::kPopupPanel);
  x = -panelNaturalWidth() - 100;
  y = canvas.guiHeight() / 2;
  goX = canvas.guiWidth() / 2;
  goY = canvas.guiHeight() / 2;
  computeLines();
  setTimer(kLinesTimer, 1);
  // The count includes this pop-up, so more than one means another exists.
  if (Popup_isOn() > 1) {
    paused = true;
    setTimer(kQueueTimer, kQueuePollFrames);
  }
}

void Popup_system::timer(int slot) {
  switch (slot) {
    case kLinesTimer: computeLines(); break;
    case kQueueTimer:
      if (anotherShowing()) {
        setTimer(kQueueTimer, kQueuePollFrames);
      } else {
        paused = false;
      }
      break;
    default: break;
  }
}

bool Popup_system::anotherShowing() const {
  bool showing = false;
  game().world().each<Popup>([&](Popup& p) {
    // Only showing pop-ups count; otherwise two waiting ones would block each other for good.
    if (&p != this && !p.paused) showing = true;
  });
  return showing;
}

void Popup_system::computeLines() {
  title_y = y - H / 2 + 100;
  button_y = y + H / 2 - 175;
  text_y = y - 75;
}

void Popup_system::step() {
  if (paused) return;
  // Covers 1/K of the remaining distance: from -735 to 225 with K = 5 the first move is 960 / 5 =
  // 192, to -543.
  x += (goX - x) / K;
  y += (goY - y) / K;
  okButtonScale = Tweetline_nullnulljumpjump(tween, 0.3, "", 0.5, 0.6);
}

void Popup_system::endStep() {
  if (!exit_) return;
  const Canvas& canvas = game().canvas();
  goX = canvas.guiWidth() + kExitMargin;
  goY = canvas.guiHeight() / 2;
  // Eased steps keep shrinking, so being near the goal counts as arrival.
  if (std::hypot(goX - x, goY - y) < kArrivedWithin) finishClosing();
}

void Popup_system::finishClosing() {
  // The answer is raised before destroy(), and onGoing() runs between them.
  if (exit_option != kDismissed) raise(exit_option == 0 ? kConfirmed : kDeclined);
  onGoing();
  destroy();
}

void Popup_system::guiResized(const GuiResize& resize) {
  x = resize.centredX(x);
  y = resize.centredY(y);
  goX = resize.centredX(goX);
  goY = resize.centredY(goY);
  // The lines derive from y, so they must follow its change.
  computeLines();
}

double Popup_system::panelNaturalWidth() const {
  const SpriteInfo* info = game().canvas().spriteInfo(panel_spr);
  return info ? info->width : W;
}

void Popup_system::drawPanel(Canvas& canvas) const {
  if (panel_spr != kNoSprite) {
    canvas.drawSpriteStretched(panel_spr, 0, x - W / 2, y - H / 2, W, H, colours::white, alpha);
    return;
  }
  // Without its picture: a dark green board with a light rim.
  canvas.fillRect(x - W / 2, y - H / 2, x + W / 2, y + H / 2, Colour::rgb(24, 70, 48), alpha);
  canvas.outlineRect(x - W / 2, y - H / 2, x + W / 2, y + H / 2, 6, Colour::rgb(230, 220, 190),
                     alpha);
}

void Popup_system::drawTitle(Canvas& canvas) const {
  if (!title_draw || title.empty()) return;
  TextStyle style = bigText(canvas);
  style.alpha = alpha;
  canvas.drawText(x, title_y, title, style);
}

void Popup_system::drawBodyText(Canvas& canvas) const {
  if (!text_draw || text.empty()) return;
  TextStyle style = normalText(canvas);
  style.alpha = alpha;
  style.wrapWidth = panelNaturalWidth() - 50;
  style.lineSpacing = 1.1 * kFontPointSize;
  canvas.drawText(x, text_y, text, style);
}

void Popup_system::drawGui(Canvas& canvas) {
  if (paused) return;
  drawPanel(canvas);
  drawTitle(canvas);
  drawBodyText(canvas);
}

}  // namespace qv::game
