// The plain room screens: the rooms menu (list, search, create), the lobby on the room
// controller's own reactions, and the plain game a started room leads to.

#include "engine/core/game.h"
#include "game/online/online_rooms_chat.h"
#include "game/online/online_rooms_controller.h"
#include "game/online/online_rooms_controls.h"
#include "game/online/online_rooms_create.h"
#include "game/online/online_rooms_game_plain.h"
#include "game/online/online_rooms_intent.h"
#include "game/online/online_rooms_my_color.h"
#include "game/online/online_rooms_search.h"
#include "game/online/room_screens.h"
#include "game/screens/client_screens.h"
#include "game/ui/fonts.h"
#include "game/ui/screen_names.h"

namespace qv::game {
namespace {

constexpr double kListX = 360;
constexpr double kListY = 260;
// The menu's four buttons stand in two rows, at 1090 and 1190, and in two columns, at x 200 and
// 520.
constexpr double kButtonRowY = 1090;
constexpr double kCreateRowY = 1190;

void buildRoomsMenu(Game& g) {
  Screen_menuBackdrop(g);
  // The backdrop comes first so that it is there in either case. When sign-in is still needed,
  // nothing else is created; the completed sign-in goes to the menu's name again, and the builder
  // then fills it in.
  if (Screen_signInFirst(g, room_screens::kMenu)) return;
  g.create<OnlineRooms_search_controller>(kListX, kListY);
  g.create<OnlineRooms_search_filter>(200, kButtonRowY);
  g.create<OnlineRooms_search_refresh>(520, kButtonRowY);
  g.create<OnlineRooms_create_private>(200, kCreateRowY);
  g.create<OnlineRooms_create>(520, kCreateRowY);
}

// No sign-in check is made here, unlike in the menu.
void buildLobby(Game& g) {
  Screen_menuBackdrop(g);
  g.create<OnlineRooms_controller>(0, 0);
  g.create<OnlineRooms_Chat>(90, 760);
  g.create<OnlineRooms_myColor>(620, 640);
  g.create<OnlineRooms_exit>(600, 100);
}

void buildGame(Game& g) {
  Screen_menuBackdrop(g);
  g.create<OnlineRooms_game_numbers>(0, 0);
  // The two controls go through the shared placing helper, whereas the numbers entity is created
  // directly.
  OnlineRooms_placeControl<OnlineRooms_game_move>(g, 280, 640);
  OnlineRooms_placeControl<OnlineRooms_game_exit>(g, 520, 80);
}

}  // namespace

// All three screens take the design size, so the fixed positions in the builders are in design
// units and have to change together with it.
void addPlainRoomScreens(Game& game) {
  game.addScreen({room_screens::kMenu, screens::kDesignWidth, screens::kDesignHeight, buildRoomsMenu});
  game.addScreen({room_screens::kLobby, screens::kDesignWidth, screens::kDesignHeight, buildLobby});
  game.addScreen({room_screens::kGame, screens::kDesignWidth, screens::kDesignHeight, buildGame});
}

}  // namespace qv::game
