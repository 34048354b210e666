/*
 * Registers two screens whose builders both lay the shared menu backdrop first and centre their
 * entities on half the design width. The loading screen gets a logo, a rocking sign and init_wait;
 * the set-up screen stacks its lettering, the profile section and init_OK downwards. Neither
 * builder changes screen itself, so moving on is left to the entities placed.
 */
#include <cmath>

#include "engine/core/game.h"
#include "game/profile/init_ok.h"
#include "game/profile/init_wait.h"
#include "game/profile/profile_section.h"
#include "game/screens/client_screens.h"
#include "game/ui/picture_names.h"
#include "game/ui/screen_names.h"

namespace qv::game {
namespace {

constexpr double kLogoY = 420;
constexpr double kWaitSignY = 780;
constexpr double kLetteringY = 150;
constexpr double kSectionY = 520;
constexpr double kOkY = 1120;

// The loading screen's rocking wait sign: the sign-in is under way.
class FirstTimeOpen_waitSign : public qv::Entity {
 public:
  void create() override { sprite = game().canvas().findSprite(pictures::kWaitSign); }
  // The frame count drives the swing: it stays between -10 and 10 and repeats about every 63
  // frames (2 pi / 0.1).
  void step() override { angle = 10 * std::sin(game().frame() * 0.1); }
};

void buildLoading(Game& game) {
  Screen_menuBackdrop(game);
  const double cx = screens::kDesignWidth / 2.0;
  game.create<Entity>(cx, kLogoY)->sprite = game.canvas().findSprite("Spr_title_logo");
  game.create<FirstTimeOpen_waitSign>(cx, kWaitSignY);
  game.create<init_wait>(0, 0);
}

void buildProfileSetUp(Game& game) {
  Screen_menuBackdrop(game);
  const double cx = screens::kDesignWidth / 2.0;
  game.create<init_EditYourProfile>(cx, kLetteringY);
  ProfileSection_place(game, cx, kSectionY);
  game.create<init_OK>(cx, kOkY);
}

}  // namespace

void addFirstRunScreens(Game& game) {
  game.addScreen({screens::kFirstTimeOpenLoading, screens::kDesignWidth, screens::kDesignHeight, buildLoading});
  game.addScreen({screens::kFirstTimeOpen, screens::kDesignWidth, screens::kDesignHeight, buildProfileSetUp});
}

}  // namespace qv::game
