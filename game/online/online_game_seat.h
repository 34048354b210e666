#pragma once
// The online game this player sits in, kept in the data folder while its table is on screen, so
// that a client that restarts, or whose connection came back, can take its seat again. The file
// goes when the game ends for this player (a winner, the alone rule, the node gone) or the
// player leaves it.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace qv {
class Game;
}

namespace qv::game {

struct OnlineGameSeat {
  std::string roomID;
  std::string game_url;

  bool operator==(const OnlineGameSeat&) const = default;
};

// Protected map: "roomID", "game_url".
inline constexpr const char* kOnlineGameSeatFile = "onlineGame.data";

// False (with a log line) when the seat is not one to keep or the file could not be written.
bool OnlineGameSeat_keep(qv::Game& game, const OnlineGameSeat& seat);
// The kept seat; none when there is no file, or it is damaged or holds no usable seat.
std::optional<OnlineGameSeat> OnlineGameSeat_kept(qv::Game& game);
void OnlineGameSeat_forget(qv::Game& game);

// Whether a room id and game address are fit to be kept and later followed.
bool OnlineGameSeat_isUsable(const OnlineGameSeat& seat);
// Whether the game node still lists `uid` under "players": the seat is still this player's.
bool OnlineGameSeat_stillListed(const nlohmann::json& node, const std::string& uid);

}  // namespace qv::game
