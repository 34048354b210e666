/*
 * Converts room statuses to their texts and back, with the switch as the one place that holds the
 * texts.
 */
#include "server/rooms/room_status.h"

namespace qv::server {

std::string_view roomStatusText(RoomStatus status) {
  switch (status) {
    case RoomStatus::Waiting: return "waiting";
    case RoomStatus::Confirmations: return "confirmations";
    case RoomStatus::AdminConfirmation: return "admin_confirmation";
    case RoomStatus::Playing: return "playing";
  }
  return "waiting";  // not reached: the switch names every status
}

std::optional<RoomStatus> roomStatusNamed(std::string_view text) {
  // A new status must be added to this list too, or its text would not be recognised when read
  // back.
  for (RoomStatus status : {RoomStatus::Waiting, RoomStatus::Confirmations,
                            RoomStatus::AdminConfirmation, RoomStatus::Playing}) {
    if (roomStatusText(status) == text) return status;
  }
  return std::nullopt;
}

}  // namespace qv::server
