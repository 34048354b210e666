// "Online_matchmaking": the lobby of one room, with the back arrow to the `Online` screen.

#include "engine/core/game.h"
#include "game/online/dominoes_online_matchmaking_controller.h"
#include "game/online/dominoes_online_matchmaking_controls.h"
#include "game/screens/client_screens.h"
#include "game/ui/screen_names.h"

namespace qv::game {
namespace {

constexpr double kBackArrowY = 100;

void buildLobby(Game& g) {
  Screen_menuBackdrop(g);
  g.create<Dominoes_Online_Matchmaking_controller>(0, 0);
  g.create<Dominoes_Online_Matchmaking_Exit>(0, kBackArrowY);
}

}  // namespace

void addOnlineMatchmakingScreen(Game& game) {
  game.addScreen({kOnlineMatchmakingScreen, screens::kDesignWidth, screens::kDesignHeight, buildLobby});
}

}  // namespace qv::game
