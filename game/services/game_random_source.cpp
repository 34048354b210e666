/*
 * Draws the rules' random numbers from the current game's engine.
 */
#include "game/services/game_random_source.h"

#include "engine/core/game.h"
#include "engine/sys/random.h"

namespace qv::game {

std::uint64_t Game_randomSource::next() { return Game::current().random().engine()(); }

}  // namespace qv::game
