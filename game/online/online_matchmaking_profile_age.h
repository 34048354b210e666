#pragma once
// The local player's age as the lobby needs it: it decides whether other players' uploaded
// photos show. It never leaves the device.

namespace qv {
class Game;
}

namespace qv::game {

// "age" of the profile file; kLobbyUnknownAge when the file cannot be read or holds no age.
int OnlineMatchmaking_localAge(qv::Game& game);

}  // namespace qv::game
