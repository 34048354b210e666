#pragma once
// The matchmaking lobby's decisions that need no entity: when the room is full, where a portrait
// stands, which status line shows, who sees the marks and whether the admin's deal seats every
// viewer.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace qv::game {

// The portrait grid: two rows of three.
inline constexpr int kLobbyGridColumns = 3;
inline constexpr int kLobbyGridRows = 2;
inline constexpr int kLobbyGridPlaces = kLobbyGridColumns * kLobbyGridRows;
inline constexpr double kLobbyGridLeftOfCentre = 220;
inline constexpr double kLobbyGridColumnStep = 220;
inline constexpr double kLobbyGridTop = 735;
inline constexpr double kLobbyGridRowStep = 260;

struct LobbyPlace {
  double x = 0;
  double y = 0;
};

// The grid place of the portrait created `index`-th (from 0), for a room whose centre is
// `centreX`; none past the sixth, which keeps the place it was created at.
std::optional<LobbyPlace> lobbyGridPlace(std::size_t index, double centreX);

// Whether a newcomer fills the room: `viewersWithNewcomer` is the previous poll's count plus
// one. A room whose settings lack "maxPlayers" takes four.
bool lobbyRoomIsFull(const nlohmann::json& matchInitData, std::size_t viewersWithNewcomer);

// Whether fewer than two viewers remain after one left, from the previous poll's count.
bool lobbyFewerThanTwoRemain(std::size_t viewersBeforeLeaving);

// The translation key of the status line; empty while the room plays (or has no status yet).
std::string lobbyStatusKey(const std::string& status, std::size_t viewerCount);

// Whether accepted marks and "Excluded" show: the admin sees them at once, the others once the
// confirmations start.
bool lobbyShowsMarks(const std::string& status, bool iAmAdmin);

// The admin may start only when the dealt seats hold every viewer of the room: a viewer left
// out, or one who arrived during the confirmations, makes the start fail until it leaves.
bool lobbyDealSeatsEveryViewer(std::size_t seats, std::size_t viewerCount);

}  // namespace qv::game
