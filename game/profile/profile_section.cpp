#include "game/profile/profile_section.h"

#include "engine/core/game.h"

namespace qv::game {

void ProfileSection_place(qv::Game&, double, double) {}

}  // namespace qv::game
