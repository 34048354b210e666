#pragma once

namespace qv::game {

// The id of the local player in a deal against the CPU: there is no sign-in offline, and a saved
// match names its local seat by this id whoever resumes it.
inline constexpr const char* kVsCpuLocalId = "local";

// Deals stage `stage` under `rules` and opens the match screen on it: `level` and `vsCPU_rules` are
// set and the start is reported to analytics. False (nothing done) for a stage or rules that do not
// exist.
bool vsCPU_startStage(int rules, int stage);

}  // namespace qv::game
