/*
 * Keeps one online seat in a protected file in the data folder, reads it back and removes it.
 * Writing and reading both pass through OnlineGameSeat_isUsable, so a seat that fails its tests is
 * neither stored nor handed out. OnlineGameSeat_stillListed works on a node already read and
 * touches no file.
 */
#include "game/online/online_game_seat.h"

#include <algorithm>
#include <cctype>

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/io/protected_file.h"

namespace qv::game {
namespace {

// The limit itself is allowed: an id of 64 characters passes, one of 65 does not.
constexpr std::size_t kLongestRoomID = 64;
constexpr std::size_t kLongestAddress = 2048;

// Takes an unsigned char because std::isalnum is undefined for negative values, which a plain char
// may hold.
bool isKeyCharacter(unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; }

}  // namespace

bool OnlineGameSeat_isUsable(const OnlineGameSeat& seat) {
  const auto& id = seat.roomID;
  if (id.empty() || id.size() > kLongestRoomID) return false;
  if (!std::all_of(id.begin(), id.end(), [](char c) { return isKeyCharacter(static_cast<unsigned char>(c)); }))
    return false;
  const auto& url = seat.game_url;
  if (url.size() > kLongestAddress) return false;
  return url.starts_with("http://") || url.starts_with("https://");
}

bool OnlineGameSeat_keep(Game& game, const OnlineGameSeat& seat) {
  if (!OnlineGameSeat_isUsable(seat)) {
    logLine("online", "the game's room id or address is not one to keep; no way back is kept");
    return false;
  }
  KeyValueMap map;
  map.set("roomID", seat.roomID);
  map.set("game_url", seat.game_url);
  if (saveProtected(game.files(), kOnlineGameSeatFile, map, game.setting("file_key"))) return true;
  logLine("online", "the online game's seat could not be kept in the data folder");
  return false;
}

std::optional<OnlineGameSeat> OnlineGameSeat_kept(Game& game) {
  const auto map = loadProtected(game.files(), kOnlineGameSeatFile, game.setting("file_key"));
  if (!map) return std::nullopt;
  OnlineGameSeat seat{map->text("roomID"), map->text("game_url")};
  // A file can load properly and still hold a bad seat, so the contents are tested again here.
  if (!OnlineGameSeat_isUsable(seat)) {
    logLine("online", "the kept online game holds no usable seat; it is ignored");
    return std::nullopt;
  }
  return seat;
}

void OnlineGameSeat_forget(Game& game) {
  if (!game.files().remove(kOnlineGameSeatFile))
    logLine("online", "the kept online game could not be removed from the data folder");
}

bool OnlineGameSeat_stillListed(const nlohmann::json& node, const std::string& uid) {
  if (uid.empty() || !node.is_object()) return false;
  const auto players = node.find("players");
  // The uid has to be a key of an object: {"me": 1} lists "me", the array ["me"] does not. The
  // value under the key is not looked at.
  return players != node.end() && players->is_object() && players->contains(uid);
}

}  // namespace qv::game
