/*
 * Pure functions that turn viewer counts, a room status or a portrait's index into the lobby's
 * decisions, with no state between calls.
 */
#include "game/online/online_matchmaking_rules.h"

#include "game/online/room_state.h"

namespace qv::game {

std::optional<LobbyPlace> lobbyGridPlace(std::size_t index, double centreX) {
  if (index >= static_cast<std::size_t>(kLobbyGridPlaces)) return std::nullopt;
  // Index 4 gives column 1 and row 1: with centreX 360, x is 360 - 220 + 220 = 360 and y is 735 +
  // 260 = 995.
  const auto column = static_cast<double>(index % kLobbyGridColumns);
  const auto row = static_cast<double>(index / kLobbyGridColumns);
  return LobbyPlace{centreX - kLobbyGridLeftOfCentre + kLobbyGridColumnStep * column,
                    kLobbyGridTop + kLobbyGridRowStep * row};
}

bool lobbyRoomIsFull(const nlohmann::json& matchInitData, std::size_t viewersWithNewcomer) {
  // Not a test for equality, so a count that jumps past the maximum still reads as full.
  return static_cast<std::size_t>(roomMaxPlayers(matchInitData)) <= viewersWithNewcomer;
}

// The count includes the one leaving: 2 leaves one viewer, 3 leaves two.
bool lobbyFewerThanTwoRemain(std::size_t viewersBeforeLeaving) { return viewersBeforeLeaving < 3; }

std::string lobbyStatusKey(const std::string& status, std::size_t viewerCount) {
  if (status == room_status::kWaiting)
    return viewerCount > 1 ? "online_status_adminWaiting" : "online_status_waitingPlayers";
  if (status == room_status::kConfirmations) return "online_status_waitingConfirmations";
  if (status == room_status::kAdminConfirmation) return "online_status_waitingAdminConfirmation";
  return "";
}

bool lobbyShowsMarks(const std::string& status, bool iAmAdmin) {
  return iAmAdmin || status != room_status::kWaiting;
}

bool lobbyDealSeatsEveryViewer(std::size_t seats, std::size_t viewerCount) {
  // The lower bound is needed because equality alone would accept 1 and 1, or 0 and 0.
  return seats >= 2 && seats == viewerCount;
}

}  // namespace qv::game
