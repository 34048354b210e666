#pragma once
// The ladder of stages against the CPU, as plain values: which stages are open, which is next, and
// whom each stage deals.

#include <array>
#include <optional>

namespace qv::game {

inline constexpr int kStageCount = 24;
inline constexpr int kStageColumns = 4;

// Stage k is open when it is the first or the stage before it has been won.
bool Stage_unlocked(int stage, int highestWon);
// The stage right after the highest won; none once every stage is won.
std::optional<int> Stage_current(int highestWon);
// The CPU seats "CPU_1", "CPU_2", "CPU_3" a stage deals: one up to stage 4, two up to 8, then three.
std::array<bool, 3> Stage_cpuSeats(int stage);
bool Stage_valid(int stage);

}  // namespace qv::game
