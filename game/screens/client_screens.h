#pragma once
// The client's screens, from the start-up and the first run to the table.

#include <string>

namespace qv {
class Game;
}

namespace qv::game {

// "Game_init": the first screen; one frame after the start it opens the main menu or the first run.
void addInitScreen(Game& game);
void addMainMenuScreen(Game& game);
// "FirstTimeOpen_loading" (waiting for the sign-in) and "FirstTimeOpen" (the profile set-up).
void addFirstRunScreens(Game& game);
// "Online": create a room or find one, with a way back to the main menu.
void addOnlineScreen(Game& game);
// "Profile": the profile section with a way back to the main menu.
void addProfileScreen(Game& game);
// "History": the finished matches, each opening its review.
void addHistoryScreen(Game& game);
void addChooseRulesScreen(Game& game);
void addStageListScreen(Game& game);
void addVsCpuGameScreen(Game& game);
// "Online_game": the table of an online game.
void addOnlineGameScreen(Game& game);

// The menu screens' backdrop: the whole room in view, the felt behind it and the back keys.
void Screen_menuBackdrop(Game& game);

// For a screen opened straight from the command line before anyone signed in: signs in and opens
// `screen` again once signed in, so its calls carry the player's token. True when it did so (the
// screen then places nothing more); false when the player is signed in already.
bool Screen_signInFirst(Game& game, const std::string& screen);

// All of the above.
void addClientScreens(Game& game);

}  // namespace qv::game
