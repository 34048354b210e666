#pragma once

namespace qv {
class Game;
}

namespace qv::game {

// Asks the device for a picture for the profile. The answer reaches the profile picture, which
// saves, shows and uploads it.
void ProfileSection_askGallery(qv::Game& game);

}  // namespace qv::game
