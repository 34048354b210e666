/*
 * Flies an emptied hand's remaining tiles to the winner's score during kTimer2, adds the gain when
 * they land, then closes through kTimer3.
 */
#include "game/match/popup_dominoes_fives_round_end.h"

#include "game/match/dominoes_controller.h"

namespace qv::game {

void Popup_Dominoes_Fives_roundEnd::timer(int slot) {
  switch (slot) {
    case kTimer1: setTimer(kTimer2, kFlyFrames); break;
    case kTimer2:
      setTimer(kTimer3, kAfterGainFrames);
      addGain();
      // Hidden on landing: progressOf gives 0 without a running timer, which would put them back
      // in their rows.
      tilesShown_ = false;
      break;
    case kTimer3: exit_ = true; break;
    default: Popup_Dominoes_handScore::timer(slot); break;
  }
}

void Popup_Dominoes_Fives_roundEnd::drawRowContent(qv::Canvas& canvas, const ScoreSheetRow& row, int,
                                                  const PlayerSnapshot& player) {
  if (!tilesShown_) return;
  drawTiles(canvas, player.hand_list, row, 0, progressOf(kTimer2, kFlyFrames), goToWinner_x, goToWinner_y);
}

}  // namespace qv::game
