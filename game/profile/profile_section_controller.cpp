/*
 * Has the default profile made as soon as the controller is created.
 */
#include "game/profile/profile_section_controller.h"

#include "engine/core/game.h"
#include "game/profile/profile_files.h"

namespace qv::game {

void ProfileSection_controller::create() { Profile_createDefault(game()); }

}  // namespace qv::game
