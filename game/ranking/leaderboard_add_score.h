#pragma once

namespace qv::game {

// Delivers points to the score service through the points controller; with no controller it
// does nothing.
void Leaderboard_addScore(int points);

}  // namespace qv::game
