#pragma once

namespace qv::game {

// Delivers points to the score service through the points controller of the screen. There is no
// score client yet, so with no controller to act on it does nothing, as every leaderboard call
// without a controller does.
void Leaderboard_addScore(int points);

}  // namespace qv::game
