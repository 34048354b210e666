#include "game/ranking/leaderboard_add_score.h"

namespace qv::game {

void Leaderboard_addScore(int /*points*/) {}

}  // namespace qv::game
