// "Online_matchmaking": the lobby of one room, with the back arrow to the `Online` screen and the
// chat button, whose messages go to the room's chat.

#include "engine/core/game.h"
#include "game/online/dominoes_online_matchmaking_controller.h"
#include "game/online/dominoes_online_matchmaking_controls.h"
#include "game/online/online_chat_button.h"
#include "game/screens/client_screens.h"
#include "game/ui/screen_names.h"

namespace qv::game {
namespace {

constexpr double kBackArrowY = 100;
// The chat button keeps to the bottom right corner, clear of the start button in the middle.
constexpr double kChatX = 640;
constexpr double kChatY = 1170;

void buildLobby(Game& g) {
  Screen_menuBackdrop(g);
  g.create<Dominoes_Online_Matchmaking_controller>(0, 0);
  g.create<Dominoes_Online_Matchmaking_Exit>(0, kBackArrowY);
  g.create<Online_Chat_button>(kChatX, kChatY);
}

}  // namespace

void addOnlineMatchmakingScreen(Game& game) {
  game.addScreen({kOnlineMatchmakingScreen, screens::kDesignWidth, screens::kDesignHeight, buildLobby});
}

}  // namespace qv::game
