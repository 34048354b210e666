/*
 * Runs the count of a blocked hand as a chain of timers and draws each seat's row to match. The
 * base starts kTimer1 once the sheet shows; each slot then changes the draw flags and arms the
 * next, until kTimer3 sets exit_.
 */
#include "game/match/popup_dominoes_blocked_game_points.h"

#include "engine/core/game.h"
#include "game/match/dominoes_controller.h"
#include "game/match/popup_dominoes_winner.h"

namespace qv::game {

void Popup_Dominoes_blockedGame_points::timer(int slot) {
  switch (slot) {
    case kTimer1: setTimer(kTimer2, kFlyFrames); break;
    case kTimer2:
      draw_dominoes = false;
      draw_results = true;
      // All Fives goes through slots 4, 5 and 3, so that the gain lands between the flight and the
      // exit. The other rules go straight to 3, with the totals shown for 60 frames.
      if (rules_ == rules::Rules::AllFives) {
        setTimer(kTimer4, kAfterGainFrames);
      } else {
        setTimer(kTimer3, kTotalsShownFrames);
      }
      break;
    case kTimer4:
      fives_goingToAdd = true;
      setTimer(kTimer5, kFlyFrames);
      break;
    case kTimer5:
      fives_goingToAdd = false;
      draw_results = false;
      addGain();
      setTimer(kTimer3, kAfterGainFrames);
      break;
    case kTimer3: exit_ = true; break;
    default: Popup_Dominoes_handScore::timer(slot); break;
  }
}

void Popup_Dominoes_blockedGame_points::drawRowContent(qv::Canvas& canvas, const ScoreSheetRow& row, int index,
                                                      const PlayerSnapshot& player) {
  if (draw_dominoes) {
    // The tiles slide left together onto the row's start while they are counted.
    drawTiles(canvas, player.hand_list, row, progressOf(kTimer2, kFlyFrames), 0, 0, 0);
    return;
  }
  const bool winner = index == winnerRow();
  // Once the flight ends draw_results is false, so under All Fives only the winner's total
  // remains.
  if (draw_results || (winner && rules_ == rules::Rules::AllFives)) {
    const double flight = fives_goingToAdd && !winner ? progressOf(kTimer5, kFlyFrames) : 0;
    drawNumber(canvas, row.tilesX + (goToWinner_x - row.tilesX) * flight, row.tilesY + (goToWinner_y - row.tilesY) * flight,
               index < static_cast<int>(list_results.size()) ? list_results[index] : 0, kTotalScale);
  }
}

void Popup_Dominoes_blockedGame_points::onSnapshot() {
  list_results.clear();
  // Filled in list_order's order, so a row's index is also its index here.
  for (const std::string& uid : list_order) list_results.push_back(rules::TileList_pipTotal(map_players[uid].hand_list));
}

void Popup_Dominoes_blockedGame_points::onGoing() {
  if (rules_ == rules::Rules::AllFives) {
    dealNextRound();
    return;
  }
  if (!roundWinner.empty()) game().create<Popup_Dominoes_winner>(0, 0)->uid = roundWinner;
}

}  // namespace qv::game
