/*
 * Leaves an online game in a fixed order: the room's game controller handles the exit first, then
 * the base arrow changes the screen.
 */
#include "game/online/dominoes_online_game_exit.h"

#include "engine/core/game.h"
#include "game/online/online_rooms_game.h"
#include "game/ui/screen_names.h"

namespace qv::game {

void Dominoes_Online_Game_exit::create() {
  RoomBack_gui::create();
  room_ = screens::kOnline;
}

void Dominoes_Online_Game_exit::goBack() {
  game().world().each<OnlineRooms_game>([](OnlineRooms_game& controller) { controller.onlineRoom_game_exit(); });
  RoomBack_gui::goBack();
}

}  // namespace qv::game
