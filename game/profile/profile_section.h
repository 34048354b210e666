#pragma once
// The profile section: the player's picture with its attached buttons, the nickname entry, the
// avatar choice and the section's own buttons. The first-run screen and the profile screen both
// place it.

namespace qv {
class Game;
}

namespace qv::game {

// Creates the section's controller and entities on the current screen, the profile picture
// centred at (x, y) in room coordinates.
void ProfileSection_place(qv::Game& game, double x, double y);

}  // namespace qv::game
