/*
 * Shows the points won in a match and hands them to Leaderboard_addScore. create() looks up the
 * pictures and the digit font and starts a one-frame timer; timer() answers that slot with the
 * delivery and passes the others to Popup_ok. The delivery hangs on that timer, not on the OK
 * button.
 */
#include "game/ranking/leaderboard_popup_points.h"

#include <string>

#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/ui/number_style.h"
#include "game/ranking/leaderboard_add_score.h"

namespace qv::game {

void Leaderboard_popup_points::create() {
  Popup_ok::create();
  H = kHeight;
  // It waits behind the pop-up that made it, which may leave the table screen before it shows.
  persistent = true;
  Canvas& canvas = game().canvas();
  points_panel = canvas.findSprite("Spr_popup_points");
  title_lettering = canvas.findSprite("Spr_lettering_leaderboard");
  points_lettering = canvas.findSprite("Spr_lettering_points");
  digits = canvas.findFont("Font_Spr_number_plus");
  // The frame's delay leaves the creator time to set points after create(); a delivery made here
  // could still carry the default of 1.
  setTimer(kDeliverTimer, 1);
}

void Leaderboard_popup_points::timer(int slot) {
  if (slot == kDeliverTimer) {
    Leaderboard_addScore(points);
    return;
  }
  Popup_ok::timer(slot);
}

void Leaderboard_popup_points::drawGui(Canvas& canvas) {
  if (paused) return;
  if (points_panel != kNoSprite) {
    canvas.drawSpriteStretched(points_panel, 0, x - kPanelSide / 2, y - kPanelSide / 2, kPanelSide, kPanelSide,
                               colours::white, alpha);
  } else {
    drawPanel(canvas);
  }
  const int language = Translator_index();
  // The language index picks the frame, so the lettering sprites need their frames in the
  // translator's order.
  canvas.drawSprite(title_lettering, language, x, title_y, 1, 1, 0, colours::white, alpha);
  canvas.drawText(x, y - kPointsAbove, "+" + std::to_string(points), Number_style(digits, 1, alpha));
  canvas.drawSprite(points_lettering, language, x, y + kLetteringBelow, 1, 1, 0, colours::white, alpha);
  drawOkButton(canvas, x);
}

}  // namespace qv::game
