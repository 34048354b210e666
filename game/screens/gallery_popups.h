#pragma once

namespace qv {
class Game;
}

namespace qv::game {

// Adds one gallery page per pop-up kind, so a reviewer sees every dialog of the toolkit.
void Gallery_addPopupPages(Game& game);

}  // namespace qv::game
