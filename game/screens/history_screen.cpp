/*
 * Registers a screen that sets a title, the match list and a way back over the shared menu
 * backdrop, leaving the list's contents to History_list.
 */
#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/profile/room_back.h"
#include "game/review/history_list.h"
#include "game/screens/client_screens.h"
#include "game/ui/fonts.h"
#include "game/ui/screen_names.h"

namespace qv::game {
namespace {

constexpr double kTitleY = 120;
constexpr double kBackY = 60;

class History_title : public qv::Entity {
 public:
  // The title is looked up on every draw rather than stored, so it follows whatever Trans returns
  // then.
  void draw(Canvas& canvas) override { canvas.drawText(x, y, Trans("history_title"), bigText(canvas)); }
};

void build(Game& game) {
  Screen_menuBackdrop(game);
  const double cx = screens::kDesignWidth / 2.0;
  game.create<History_title>(cx, kTitleY);
  game.create<History_list>(cx, 0);
  game.create<RoomBack>(0, kBackY)->room_ = screens::kMainMenu;
}

}  // namespace

void addHistoryScreen(Game& game) {
  game.addScreen({screens::kHistory, screens::kDesignWidth, screens::kDesignHeight, build});
}

}  // namespace qv::game
