/*
 * Shows the stage list by placing its controller below the way back. Back leads to the choice of
 * rules, one step up, and not to the main menu.
 */
#include "engine/core/game.h"
#include "game/profile/room_back.h"
#include "game/screens/client_screens.h"
#include "game/ui/screen_names.h"
#include "game/vscpu/dominoes_vscpu_stage.h"

namespace qv::game {
namespace {

constexpr double kControllerY = 260;
constexpr double kBackY = 60;

void build(Game& game) {
  Screen_menuBackdrop(game);
  game.create<Dominoes_vsCPU_stage_controller>(screens::kDesignWidth / 2.0, kControllerY);
  game.create<RoomBack>(0, kBackY)->room_ = screens::kChooseRules;
}

}  // namespace

void addStageListScreen(Game& game) {
  game.addScreen({screens::kStageList, screens::kDesignWidth, screens::kDesignHeight, build});
}

}  // namespace qv::game
