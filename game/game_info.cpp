/*
 * Returns the product name as a string literal, valid for the whole run.
 */
#include "game/game_info.h"

namespace qv::game {
const char* productName() { return "Quorvel Dominoes"; }
}  // namespace qv::game
