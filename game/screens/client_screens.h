#pragma once
// The client's screens, from the start-up and the first run to the table.

namespace qv {
class Game;
}

namespace qv::game {

// "Game_init": the first screen; one frame after the start it opens the main menu or the first run.
void addInitScreen(Game& game);
void addMainMenuScreen(Game& game);
// "FirstTimeOpen_loading" (waiting for the sign-in) and "FirstTimeOpen" (the profile set-up).
void addFirstRunScreens(Game& game);
// "Online": says the rooms are coming, with a way back to the main menu.
void addOnlineScreen(Game& game);
// "Profile": the profile section with a way back to the main menu.
void addProfileScreen(Game& game);
void addChooseRulesScreen(Game& game);
void addStageListScreen(Game& game);
void addVsCpuGameScreen(Game& game);

// The menu screens' backdrop: the whole room in view, the felt behind it and the back keys.
void Screen_menuBackdrop(Game& game);

// All of the above.
void addClientScreens(Game& game);

}  // namespace qv::game
