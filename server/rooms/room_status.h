#pragma once

#include <optional>
#include <string_view>

namespace qv::server {

// Where a room is on its way from open to a started game.
enum class RoomStatus {
  Waiting,            // open: players come and go
  Confirmations,      // the admin asked to start; each chosen player confirms
  AdminConfirmation,  // every chosen player confirmed; the admin starts the game
  Playing,            // the game node exists
};

// The text clients read in the room record and the storage keeps: "waiting", "confirmations",
// "admin_confirmation", "playing".
std::string_view roomStatusText(RoomStatus status);
// The status named by `text`; nullopt for any other text.
std::optional<RoomStatus> roomStatusNamed(std::string_view text);

}  // namespace qv::server
