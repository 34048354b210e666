/*
 * Keeps one progress file per rule set and gives access to the rules and stage of the current run,
 * which live as a service of the game. vsCPU_success() takes both from those globals, so they must
 * still describe the match just won when it is called.
 */
#include "game/vscpu/vscpu_progress.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game.h"
#include "engine/base/log.h"
#include "engine/io/protected_file.h"
#include "game/vscpu/stage_ladder.h"

namespace qv::game {

VsCpuGlobals& vsCPU_globals() { return Game::current().service<VsCpuGlobals>(); }

bool vsCPU_rulesValid(int rules) { return rules >= 0 && rules <= 2; }

std::string vsCPU_progressFile(int rules) { return "Rules" + std::to_string(rules) + "_cpu_file.dat"; }

int vsCPU_highestWon(int rules) {
  Game& g = Game::current();
  auto map = loadProtected(g.files(), vsCPU_progressFile(rules), g.setting("file_key"));
  if (!map || !map->has(kProgressLevelKey)) return 0;
  const double won = map->number(kProgressLevelKey, 0);
  // Tested before the cast, because turning NaN or infinity into an int is undefined.
  if (!std::isfinite(won)) return 0;
  return std::clamp(static_cast<int>(won), 0, kStageCount);
}

void vsCPU_success() {
  Game& g = Game::current();
  const VsCpuGlobals& globals = vsCPU_globals();
  const std::string name = vsCPU_progressFile(globals.vsCPU_rules);
  // The whole map is loaded and one key changed, so other entries in the file survive. If nothing
  // can be loaded, it starts from an empty map.
  KeyValueMap map = loadProtected(g.files(), name, g.setting("file_key")).value_or(KeyValueMap{});
  // A first win records the stage itself: a match opened directly on a later stage counts as that
  // stage, not as stage 1.
  const double before = map.has(kProgressLevelKey) ? map.number(kProgressLevelKey, 0) : 0;
  // Winning stage 2 again after stage 6 stores max(6, 2) = 6.
  map.set(kProgressLevelKey, std::max(before, static_cast<double>(globals.level)));
  if (!saveProtected(g.files(), name, map, g.setting("file_key")))
    logLine("vscpu", "could not record the won stage in " + name);
}

}  // namespace qv::game
