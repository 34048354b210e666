#pragma once
// The names of the plain room screens, as the room kinds that go to them name them.

namespace qv::game::room_screens {

inline constexpr const char* kMenu = "OnlineRooms_menu";
inline constexpr const char* kLobby = "OnlineRooms_lobby";
inline constexpr const char* kGame = "OnlineRooms_game";
// The dominoes table of an online game.
inline constexpr const char* kOnlineGame = "Online_game";

}  // namespace qv::game::room_screens
