// The plain room screens: the rooms menu (list, search, create), the lobby on the room
// controller's own reactions, and the screen a started room leads to.

#include "engine/core/game.h"
#include "game/online/online_rooms_chat.h"
#include "game/online/online_rooms_controller.h"
#include "game/online/online_rooms_controls.h"
#include "game/online/online_rooms_create.h"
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
constexpr double kButtonRowY = 1090;
constexpr double kCreateRowY = 1190;

void buildRoomsMenu(Game& g) {
  Screen_menuBackdrop(g);
  if (Screen_signInFirst(g, room_screens::kMenu)) return;
  g.create<OnlineRooms_search_controller>(kListX, kListY);
  g.create<OnlineRooms_search_filter>(200, kButtonRowY);
  g.create<OnlineRooms_search_refresh>(520, kButtonRowY);
  g.create<OnlineRooms_create_private>(200, kCreateRowY);
  g.create<OnlineRooms_create>(520, kCreateRowY);
}

void buildLobby(Game& g) {
  Screen_menuBackdrop(g);
  g.create<OnlineRooms_controller>(0, 0);
  g.create<OnlineRooms_Chat>(90, 760);
  g.create<OnlineRooms_myColor>(620, 640);
  g.create<OnlineRooms_exit>(600, 100);
}

// Where a started room leads until the online game comes: the room and its game address, and
// the way back to the rooms menu.
class OnlineRooms_game_started : public qv::Entity {
 public:
  void create() override {
    roomID_ = OnlineRooms_intentRoomID(game());
    gameUrl_ = OnlineRooms_intentGameUrl(game());
  }
  void draw(Canvas& canvas) override {
    canvas.drawText(360, 400, "Game started", bigText(canvas));
    canvas.drawText(360, 470, "Room ID: " + roomID_, normalText(canvas));
    canvas.drawText(360, 510, gameUrl_, normalText(canvas));
  }

 private:
  std::string roomID_;
  std::string gameUrl_;
};

class OnlineRooms_game_leave : public OnlineRooms_button_request {
 public:
  void create() override {
    OnlineRooms_button_request::create();
    text = "Exit";
  }

 protected:
  void onPress() override { game().gotoScreen(room_screens::kMenu); }
};

void buildGame(Game& g) {
  Screen_menuBackdrop(g);
  g.create<OnlineRooms_game_started>(0, 0);
  g.create<OnlineRooms_game_leave>(360, 700);
}

}  // namespace

void addPlainRoomScreens(Game& game) {
  game.addScreen({room_screens::kMenu, screens::kDesignWidth, screens::kDesignHeight, buildRoomsMenu});
  game.addScreen({room_screens::kLobby, screens::kDesignWidth, screens::kDesignHeight, buildLobby});
  game.addScreen({room_screens::kGame, screens::kDesignWidth, screens::kDesignHeight, buildGame});
}

}  // namespace qv::game
