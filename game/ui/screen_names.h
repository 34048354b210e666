#pragma once
// The names of the screens, as every entity that goes to one names it.

namespace qv::game::screens {

inline constexpr const char* kInit = "Game_init";
inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kChooseRules = "vsCPU_chooseRules";
inline constexpr const char* kStageList = "vsCPU_select";
inline constexpr const char* kVsCpuGame = "vsCPU_game";
inline constexpr const char* kFirstTimeOpenLoading = "FirstTimeOpen_loading";
inline constexpr const char* kFirstTimeOpen = "FirstTimeOpen";
inline constexpr const char* kOnline = "Online";
inline constexpr const char* kOnlineMatchmaking = "Online_matchmaking";
inline constexpr const char* kProfile = "Profile";
inline constexpr const char* kHistory = "History";

// The design size of the four screens: portrait, phone proportions, for a GUI about 720 wide.
inline constexpr int kDesignWidth = 720;
inline constexpr int kDesignHeight = 1280;

}  // namespace qv::game::screens
