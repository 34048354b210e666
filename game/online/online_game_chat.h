#pragma once
// What the chat panel needs from the controller of an online game on the screen: a way to add a
// message to that game's chat list. The panel sends through every room controller and every
// entity with this face on the screen, so it needs to know nothing else of either.

#include <string>

namespace qv::game {

class OnlineGameChat {
 public:
  virtual ~OnlineGameChat() = default;
  // Sends `msg` (a quick text or "emoji_N") to the game's chat list through the room service.
  virtual void onlineRoom_game_chat(const std::string& msg) = 0;
};

}  // namespace qv::game
