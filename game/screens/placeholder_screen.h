#pragma once

namespace qv {
class Game;
}

namespace qv::game {

// The first screen until the start-up screens exist: a few tiles and a line of text.
void addPlaceholderScreen(Game& game);

}  // namespace qv::game
