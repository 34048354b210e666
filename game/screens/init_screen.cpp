#include "engine/core/game.h"
#include "game/profile/game_init.h"
#include "game/screens/client_screens.h"
#include "game/ui/screen_names.h"
#include "game/ui/back_key.h"
#include "game/ui/background.h"
#include "game/ui/view_scaler_controller.h"

namespace qv::game {

void addInitScreen(Game& game) {
  game.addScreen({screens::kInit, screens::kDesignWidth, screens::kDesignHeight,
                  [](Game& g) {
                    // The start-up shows for a frame before the menu: the backdrop is there at once.
                    Screen_menuBackdrop(g);
                    g.create<Game_init>(0, 0);
                  }});
}

void Screen_menuBackdrop(Game& game) {
  game.create<ViewScaler_controller>(0, 0);
  game.create<background>(0, 0);
  game.create<Back_key>(0, 0);
}

// The plain room screens (plain_room_screens.cpp).
void addPlainRoomScreens(Game& game);
// "Online_matchmaking", the lobby (online_matchmaking_screen.cpp).
void addOnlineMatchmakingScreen(Game& game);

void addClientScreens(Game& game) {
  addInitScreen(game);
  addFirstRunScreens(game);
  addMainMenuScreen(game);
  addOnlineScreen(game);
  addProfileScreen(game);
  addHistoryScreen(game);
  addChooseRulesScreen(game);
  addStageListScreen(game);
  addVsCpuGameScreen(game);
  addPlainRoomScreens(game);
  addOnlineMatchmakingScreen(game);
  addOnlineGameScreen(game);
}

}  // namespace qv::game
