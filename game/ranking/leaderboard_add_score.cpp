/*
 * Looks up the controller in the current game's world on each call; without a current game the
 * points are dropped.
 */
#include "game/ranking/leaderboard_add_score.h"

#include "engine/core/game.h"
#include "game/ranking/online_points_controller.h"

namespace qv::game {

void Leaderboard_addScore(int points) {
  Game* game = Game::currentOrNull();
  if (!game) return;
  if (auto controller = game->world().find<OnlinePoints_controller>()) controller->addScore(points);
}

}  // namespace qv::game
