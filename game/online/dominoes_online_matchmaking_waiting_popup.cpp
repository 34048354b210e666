/*
 * Asks the player whether others may find them online, and on a yes starts the request that makes
 * the room. The pop-up is persistent and removes itself on the first screen that does not keep the
 * waiting.
 */
#include "game/online/dominoes_online_matchmaking_waiting_popup.h"

#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/online/dominoes_online_matchmaking_waiting.h"
#include "game/online/dominoes_online_matchmaking_waiting_request.h"

namespace qv::game {

void Dominoes_Online_Matchmaking_waiting_popup_jump::create() {
  Popup_ask::create();
  persistent = true;
  H = kHeight;
  text = Trans("online_beVisible");
  antenna_ = game().canvas().findSprite("Spr_antenna");
  // The height and text were set after the base create, so the lines have to be computed again
  // from them.
  computeLines();
}

void Dominoes_Online_Matchmaking_waiting_popup_jump::screenStart() {
  if (!Dominoes_Online_Matchmaking_waiting::keepsWaitingOn(game().screen().name)) destroy();
}

void Dominoes_Online_Matchmaking_waiting_popup_jump::computeLines() {
  Popup_ask::computeLines();
  text_y = y;
}

void Dominoes_Online_Matchmaking_waiting_popup_jump::signal(int number) {
  // The request is a separate persistent entity, so it carries on after this pop-up closes. Other
  // answers do nothing here.
  if (number == kConfirmed) game().create<Dominoes_Online_Matchmaking_waiting_request>(0, 0)->start(rules);
}

void Dominoes_Online_Matchmaking_waiting_popup_jump::drawGui(Canvas& canvas) {
  if (paused) return;
  Popup_ask::drawGui(canvas);
  canvas.drawSprite(antenna_, 0, x, y - kAntennaAbove, 1, 1, 0, colours::white, alpha);
}

}  // namespace qv::game
