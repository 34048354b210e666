/*
 * Runs the start-up in two steps: create places the helpers and sets a one-frame timer, and that
 * timer starts the sign-in and picks the first screen. Game_init_openStage leaves its request in a
 * game service that the timer reads, so it must be called before the timer fires.
 */
#include "game/profile/game_init.h"

#include <optional>

#include "engine/cloud/auth_client.h"
#include "engine/core/game.h"
#include "game/online/onlinerooms_token_listener.h"
#include "game/profile/game_init_signed_in.h"
#include "game/profile/need_update.h"
#include "game/profile/profile_section_buttons.h"
#include "game/ranking/online_points_controller.h"
#include "game/profile/profile_files.h"
#include "game/ui/screen_names.h"
#include "game/vscpu/vscpu_start.h"

namespace qv::game {
namespace {

struct StartStageRequest {
  std::optional<int> rules;
  std::optional<int> stage;
};

}  // namespace

void Game_init_openStage(int rules, int stage) {
  auto& request = Game::current().service<StartStageRequest>();
  request.rules = rules;
  request.stage = stage;
}

void Game_init::create() {
  visible = false;
  OnlineRooms_TokenListener_ensure(game());
  game().create<OnlinePoints_controller>(0, 0);
  // The statistics button asks for this week's worldwide ranking; the reply opens the leaderboard.
  ProfileSection_setLeaderboardOpener(game(), [](Game&) { Leaderboard_getTopScore("WEEK", ""); });
  setTimer(kGoTimer, 1);
}

void Game_init::timer(int slot) {
  if (slot != kGoTimer) return;
  // The waiter needs this id to tell its own reply from other sign-ins.
  game().create<Game_init_signedIn>(0, 0)->request = game().service<AuthClient>().signIn();
  needUpdate_ensure(game());
  const auto& request = game().service<StartStageRequest>();
  // The stage is started only when both numbers were given; a false result falls through to the
  // usual screens.
  if (request.rules && request.stage && vsCPU_startStage(*request.rules, *request.stage)) return;
  game().gotoScreen(Profile_exists(game()) ? screens::kMainMenu : screens::kFirstTimeOpenLoading);
}

}  // namespace qv::game
