#pragma once
// The room as a room controller keeps it between polls, and the applying of a fresh room record
// to it. Value code: the controller entity holds a RoomState and turns the signals raised here
// into its own signal reactions.

#include <nlohmann/json.hpp>
#include <string>

namespace qv::game {

// The signals of a room controller.
namespace room_signal {
inline constexpr int kRecordReceived = 0;
inline constexpr int kAdminChanged = 1;
inline constexpr int kStatusChanged = 2;
inline constexpr int kNameChanged = 3;
inline constexpr int kViewerAdded = 4;
inline constexpr int kViewerLeft = 5;
inline constexpr int kPlayerConfirmed = 6;
inline constexpr int kRoomGone = 7;
inline constexpr int kViewersRefreshed = 8;
inline constexpr int kPrivacyChanged = 9;
}  // namespace room_signal

namespace room_status {
inline constexpr const char* kWaiting = "waiting";
inline constexpr const char* kConfirmations = "confirmations";
inline constexpr const char* kAdminConfirmation = "admin_confirmation";
inline constexpr const char* kPlaying = "playing";
}  // namespace room_status

// A room whose settings do not say how many players it takes holds a full table.
inline constexpr int kDefaultMaxPlayers = 4;

struct RoomState {
  nlohmann::json confirmed = nlohmann::json::object();
  std::string admin;
  int private_ = 0;  // 1 while the record holds "private_"
  std::string status;
  std::string name;
  nlohmann::json viewers = nlohmann::json::object();  // uid -> latest poll, server milliseconds
  nlohmann::json matchInitData = nlohmann::json::object();
  std::string game_url;  // from the first record that holds one, then kept
  std::string var_change;  // the key the current difference signal is about
};

// What applying a record asks of its controller. `signal` runs at once, at its place in the
// order, while the state holds what the earlier steps wrote and nothing of the later ones.
class RoomRecordReactions {
 public:
  virtual ~RoomRecordReactions() = default;
  virtual void roomSignal(int signal) = 0;
  // The record's messages, as a list of maps.
  virtual void roomChat(const nlohmann::json& messages) = 0;
};

// Applies the record of a poll reply: confirmations that changed (6), the match settings and
// confirmations copied, viewers that came (4) and went (5), the viewers copied (8), then admin
// (1), status (2), name (3), game address, privacy (9) and chat. A record that is not an object
// changes nothing.
void applyRoomRecord(RoomState& room, const nlohmann::json& record, RoomRecordReactions& reactions);

// "maxPlayers" of the match settings, or kDefaultMaxPlayers when it is absent or not 2 to 4.
int roomMaxPlayers(const nlohmann::json& matchInitData);

bool roomIsFull(const RoomState& room);

}  // namespace qv::game
