/*
 * Builds the notice that somebody has entered the player's room, with an antenna drawn over the
 * plain OK pop-up.
 */
#include "game/online/dominoes_online_matchmaking_waiting_popup_found.h"

#include "engine/core/game.h"
#include "game/i18n/translator.h"

namespace qv::game {

void Dominoes_Online_Matchmaking_waiting_popup_found::create() {
  Popup_ok::create();
  H = kHeight;
  title = "Online Game!";
  text = Trans("online_playerFoundYou");
  antenna_ = game().canvas().findSprite("Spr_antenna");
  // Repeated here because the height, title and text changed after the base create.
  computeLines();
}

void Dominoes_Online_Matchmaking_waiting_popup_found::computeLines() {
  Popup_ok::computeLines();
  // Must follow the base call, so that this text position is the one that stays.
  text_y = y + kTextBelow;
}

void Dominoes_Online_Matchmaking_waiting_popup_found::drawGui(Canvas& canvas) {
  if (paused) return;
  Popup_ok::drawGui(canvas);
  canvas.drawSprite(antenna_, 0, x, y - kAntennaAbove, kAntennaScale, kAntennaScale, 0, colours::white, alpha);
}

void Dominoes_Online_Matchmaking_waiting_popup_found_open(Game& game) {
  // Made persistent right at creation, since the caller changes the screen next.
  game.create<Dominoes_Online_Matchmaking_waiting_popup_found>(0, 0)->persistent = true;
}

}  // namespace qv::game
