#pragma once
// What play against the CPU remembers: the chosen rules and stage of this run, and per rule set the
// highest stage won, in "Rules" + rules + "_cpu_file.dat".

#include <string>

namespace qv::game {

inline constexpr const char* kProgressLevelKey = "level";

// Per-game globals of play against the CPU.
struct VsCpuGlobals {
  int vsCPU_rules = 0;  // 0 Draw, 1 Block, 2 All Fives
  int level = 1;        // the stage being played
};
VsCpuGlobals& vsCPU_globals();

// "Rules0_cpu_file.dat" and so on.
std::string vsCPU_progressFile(int rules);
// The highest stage won under the rules; 0 when none (no file, no "level", a damaged file).
int vsCPU_highestWon(int rules);
// Records the stage `level` as won under `vsCPU_rules`; progress never goes down.
void vsCPU_success();

bool vsCPU_rulesValid(int rules);

}  // namespace qv::game
