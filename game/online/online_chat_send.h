#pragma once
// Sends one chat message from whatever screen the player is on: to the room's chat through every
// room controller there, and to the game's chat through every online game controller there. On a
// screen with neither nothing is sent.

#include <string>

namespace qv::game {

void Online_Chat_send(const std::string& msg);

}  // namespace qv::game
