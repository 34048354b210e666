/*
 * Builds the profile screen from the shared backdrop, a heading, the profile section and a way
 * back to the main menu. Heading and section are centred on the design width.
 */
#include "engine/core/game.h"
#include "game/profile/init_wait.h"
#include "game/profile/profile_section.h"
#include "game/profile/room_back.h"
#include "game/screens/client_screens.h"
#include "game/ui/screen_names.h"

namespace qv::game {
namespace {

constexpr double kLetteringY = 150;
constexpr double kSectionY = 520;
constexpr double kBackY = 60;

void build(Game& game) {
  Screen_menuBackdrop(game);
  const double cx = screens::kDesignWidth / 2.0;
  game.create<init_EditYourProfile>(cx, kLetteringY);
  ProfileSection_place(game, cx, kSectionY);
  // The target is set on the entity after create() has returned it.
  game.create<RoomBack>(0, kBackY)->room_ = screens::kMainMenu;
}

}  // namespace

void addProfileScreen(Game& game) {
  game.addScreen({screens::kProfile, screens::kDesignWidth, screens::kDesignHeight, build});
}

}  // namespace qv::game
