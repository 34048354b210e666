/*
 * Shows a finished move on the table: the played tile's board entity is told to show itself, then
 * sign entities are created at the seat that moved. It runs once, top to bottom, and a pass leaves
 * early. The tile is looked up on the board, so the board should already hold the move; a tile not
 * found there is skipped.
 */
#include "game/match/dominoes_last_move.h"

#include <algorithm>

#include "engine/core/game.h"
#include "game/match/dominoes_controller.h"
#include "game/match/dominoes_player.h"
#include "game/match/sign_spot.h"
#include "game/table/board_tiles.h"
#include "game/table/dominoe_game.h"
#include "game/table/game_vizual_feature.h"
#include "game/table/game_vizual_one.h"

namespace qv::game {

namespace {

constexpr int kSignsApart = 10;
constexpr int kFivesFrames = 12;

template <class Sign>
void dropSign(const Dominoes_player& seat, double column, int after) {
  Ref<Sign> sign = Game::current().create<Sign>(column, seat.y);
  sign->owner = seat.ref();
  sign->setTimer(Game_vizual_one::kShow, after);
}

}  // namespace

void Dominoes_lastMove(const Dominoes_controller& controller, const rules::LastMove& lastMove) {
  if (lastMove.dominoe) {
    if (Ref<Dominoe_game> played = Dominoes_boardTileOf(*lastMove.dominoe)) played->showPlayed();
  }
  const Dominoes_player* seat = controller.seatOf(lastMove.player_uid).get();
  if (!seat) return;
  // The signs stand beside the seat's badge and counts, never over its face or its score.
  const double column = seat->signsX();
  // Three drawn tiles wait 1, 11 and 21 frames, and the "-1" below follows at 31, so the signs
  // appear in turn.
  for (int i = 0; i < lastMove.draw; ++i) dropSign<Game_onePlus>(*seat, column, kSignsApart * i + 1);
  if (!lastMove.dominoe) {
    Ref<Game_block> pass = Game::current().create<Game_block>(column, seat->y);
    const Rect big = pass->centreBox();
    // The sign has to exist first, because its own box gives the size the spot is sought for.
    const SignSpot spot = Sign_spotOnTable(Game::current(), pass.get(), {big.w / 2, big.h / 2, big.h / 2});
    pass->centreX = spot.x;
    pass->centreY = spot.y;
    return;
  }
  dropSign<Game_oneMinus>(*seat, column, kSignsApart * lastMove.draw + 1);
  if (lastMove.points > 0) {
    Ref<Game_addFives> fives = Game::current().create<Game_addFives>(column, seat->y);
    fives->owner = seat->ref();
    // 5 points pick frame 0 and 35 pick frame 6; from 60 on the last frame, 11, is kept.
    fives->frame = std::clamp(lastMove.points / 5 - 1, 0, kFivesFrames - 1);
  }
}

}  // namespace qv::game
