// "Online_game": the dominoes table of an online game. The game controller starts the match once
// it has read the game node.

#include "engine/core/game.h"
#include "game/online/dominoes_online_game_controller.h"
#include "game/online/online_game_seat_keeper.h"
#include "game/online/room_screens.h"
#include "game/screens/client_screens.h"
#include "game/ui/back_key.h"
#include "game/ui/background.h"
#include "game/ui/screen_names.h"

namespace qv::game {
namespace {

void build(Game& game) {
  game.create<background>(0, 0);
  game.create<Back_key>(0, 0);
  game.create<Dominoes_Online_Game_controller>(0, 0);
  game.create<OnlineGame_seatKeeper>(0, 0);
}

}  // namespace

void addOnlineGameScreen(Game& game) {
  game.addScreen({room_screens::kOnlineGame, screens::kDesignWidth, screens::kDesignHeight, build});
}

}  // namespace qv::game
