/*
 * Starts a stage in a fixed order: check the numbers, deal the match, and only then change shared
 * state and the screen.
 */
#include "game/vscpu/vscpu_start.h"

#include "engine/core/game.h"
#include "engine/base/log.h"
#include "game/services/game_random_source.h"
#include "game/vscpu/intent.h"
#include "game/rules/document.h"
#include "game/ui/screen_names.h"
#include "game/services/analytics.h"
#include "game/vscpu/stage_ladder.h"
#include "game/vscpu/vscpu_progress.h"

namespace qv::game {

bool vsCPU_startStage(int rules, int stage) {
  if (!vsCPU_rulesValid(rules) || !Stage_valid(stage)) {
    logLine("vscpu", "there is no stage " + std::to_string(stage) + " under rules " + std::to_string(rules));
    return false;
  }
  Game_randomSource random;
  // Dealt before the globals are touched, so a failed deal leaves the run's rules and stage as
  // they were. The cast relies on the range check above.
  auto deal = rules::Dominoes_vsCPU_init(static_cast<rules::Rules>(rules), kVsCpuLocalId, Stage_cpuSeats(stage), random);
  if (!deal) {
    logLine("vscpu", "the deal failed: " + deal.error());
    return false;
  }
  VsCpuGlobals& globals = vsCPU_globals();
  globals.vsCPU_rules = rules;
  globals.level = stage;
  Analitycs_level_start(stage);
  // Made before gotoScreen(), since the entity carries the deal across that change of screen.
  intent_withDocument(std::move(deal).value());
  Game::current().gotoScreen(screens::kVsCpuGame);
  return true;
}

}  // namespace qv::game
