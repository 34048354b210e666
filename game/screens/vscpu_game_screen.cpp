/*
 * Sets up the table for a game against the computer: a background, the back key and the match
 * controller, which is handed no settings here.
 */
#include "engine/core/game.h"
#include "game/match/dominoes_controller.h"
#include "game/screens/client_screens.h"
#include "game/ui/screen_names.h"
#include "game/ui/back_key.h"
#include "game/ui/background.h"

namespace qv::game {
namespace {

void build(Game& game) {
  game.create<background>(0, 0);
  game.create<Back_key>(0, 0);
  game.create<Dominoes_controller>(0, 0);
}

}  // namespace

void addVsCpuGameScreen(Game& game) {
  game.addScreen({screens::kVsCpuGame, screens::kDesignWidth, screens::kDesignHeight, build});
}

}  // namespace qv::game
