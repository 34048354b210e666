#include "engine/core/game.h"
#include "game/online/dominoes_online_create.h"
#include "game/online/dominoes_online_refresh.h"
#include "game/online/dominoes_online_search.h"
#include "game/online/dominoes_online_search_controller.h"
#include "game/online/dominoes_online_match_holder.h"
#include "game/profile/room_back.h"
#include "game/screens/client_screens.h"
#include "game/ui/screen_names.h"

namespace qv::game {
namespace {

// From the top: the way back, the create button, then the list with its caption and its search
// row (search by code on the left, refresh on the right), running down to the bottom.
constexpr double kBackY = 60;
constexpr double kCreateY = 215;
constexpr double kListY = 390;
constexpr double kButtonRowY = kListY + 62;
constexpr double kSearchX = 220;
constexpr double kRefreshX = 470;

void build(Game& game) {
  Screen_menuBackdrop(game);
  if (Screen_signInFirst(game, screens::kOnline)) return;
  const double cx = screens::kDesignWidth / 2.0;
  game.create<RoomBack>(0, kBackY)->room_ = screens::kMainMenu;
  game.create<Dominoes_Online_create>(cx, kCreateY);
  game.create<Dominoes_Online_search_controller>(cx - Dominoes_Online_match_holder::kWidth / 2, kListY);
  game.create<Dominoes_Online_search>(kSearchX, kButtonRowY);
  game.create<Dominoes_Online_refresh>(kRefreshX, kButtonRowY);
}

}  // namespace

void addOnlineScreen(Game& game) {
  game.addScreen({screens::kOnline, screens::kDesignWidth, screens::kDesignHeight, build});
}

}  // namespace qv::game
