#pragma once
// The screens of the game against the CPU, from the start-up to the table.

namespace qv {
class Game;
}

namespace qv::game {

// "Game_init": the first screen; it opens the main menu one frame after the start.
void addInitScreen(Game& game);
void addMainMenuScreen(Game& game);
void addChooseRulesScreen(Game& game);
void addStageListScreen(Game& game);
void addVsCpuGameScreen(Game& game);

// The menu screens' backdrop: the whole room in view, the felt behind it and the back keys.
void Screen_menuBackdrop(Game& game);

// All of the above.
void addClientScreens(Game& game);

}  // namespace qv::game
