/*
 * Lays out the choice of rules for a game against the computer: a title, one entity per rule set
 * and the way back to the main menu.
 */
#include "engine/core/game.h"
#include "game/profile/room_back.h"
#include "game/screens/client_screens.h"
#include "game/ui/screen_names.h"
#include "game/vscpu/dominoes_vscpu_rules.h"

namespace qv::game {
namespace {

constexpr double kTitleY = 150;
constexpr double kFirstRuleY = 400;
constexpr double kRuleStep = 300;
constexpr double kBackY = 60;

void build(Game& game) {
  Screen_menuBackdrop(game);
  const double cx = screens::kDesignWidth / 2.0;
  game.create<vsCPU_Lettering_chooseRules>(cx, kTitleY);
  // The rule numbers 0, 1 and 2 land at y 400, 700 and 1000.
  for (int r = 0; r < 3; ++r) game.create<Dominoes_vsCPU_rules>(cx, kFirstRuleY + kRuleStep * r)->rules = r;
  game.create<RoomBack>(0, kBackY)->room_ = screens::kMainMenu;
}

}  // namespace

void addChooseRulesScreen(Game& game) {
  game.addScreen({screens::kChooseRules, screens::kDesignWidth, screens::kDesignHeight, build});
}

}  // namespace qv::game
