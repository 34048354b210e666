/*
 * Stores the table's seat once at creation and removes it when a winner pop-up is first found.
 */
#include "game/online/online_game_seat_keeper.h"

#include "engine/core/game.h"
#include "game/match/popup_dominoes_winner.h"
#include "game/online/online_game_seat.h"
#include "game/online/online_rooms_intent.h"

namespace qv::game {

void OnlineGame_seatKeeper::create() {
  const OnlineGameSeat seat{OnlineRooms_intentRoomID(game()), OnlineRooms_intentGameUrl(game())};
  kept_ = OnlineGameSeat_keep(game(), seat);
}

void OnlineGame_seatKeeper::step() {
  // Clearing kept_ makes the removal happen once, though the pop-up may stay for many steps; a
  // seat that was not stored is left alone.
  if (!kept_ || !game().world().find<Popup_Dominoes_winner>()) return;
  kept_ = false;
  OnlineGameSeat_forget(game());
}

}  // namespace qv::game
