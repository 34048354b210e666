#pragma once
// The fields the client reads from the room service's replies. Each reader takes the HTTP status
// and body text of a completed transfer; a body that is not what the function answers comes
// back with `why` set, for the caller's log line.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::game {

inline constexpr int kHttpOk = 200;

struct ViewerReply {
  bool isPollReply = false;  // the body names the event "OnlineRoom_viewer"
  bool ok = false;           // HTTP 200
  std::string roomID;        // "" when the reply holds none
  bool roomGone = false;     // "error" = "not_exists"
  std::optional<nlohmann::json> record;  // "onlineRoom", when it is there
  std::string why;
};

ViewerReply readViewerReply(int httpStatus, std::string_view body);

// One room of a search reply, as the lists show it.
struct RoomListing {
  std::string roomID;
  std::string name;
  int viewerCount = 0;
  int rules = -1;  // -1 when the record does not say
  int maxPlayers = 0;
  nlohmann::json record;
};

// The rooms under "list", or none when the reply holds no object there (the shown list is then
// left as it was).
std::optional<std::vector<RoomListing>> readSearchList(std::string_view body);

// A listing from one record of a list (also what a result entry reads from its own copy).
RoomListing readRoomListing(const std::string& roomID, const nlohmann::json& record);

// "roomID" of a create reply.
std::optional<std::string> readCreatedRoomID(std::string_view body);

}  // namespace qv::game
