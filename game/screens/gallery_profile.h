#pragma once

namespace qv {
class Game;
}

namespace qv::game {

// Gallery pages of the profile section: at rest, with the avatar choice open, the age pop-up
// and its confirmation, and last a page to play on for five minutes.
void Gallery_addProfilePages(qv::Game& game);

}  // namespace qv::game
