/*
 * Hands the message to the room chat and then to each OnlineGameChat in the current world. It logs
 * a line only when there was no such object and no room controller either.
 */
#include "game/online/online_chat_send.h"

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "game/online/online_game_chat.h"
#include "game/online/online_rooms_controller.h"
#include "game/online/room_requests.h"

namespace qv::game {

void Online_Chat_send(const std::string& msg) {
  Game& game = Game::current();
  onlineRoom_chat(msg);
  int games = 0;
  game.world().each<OnlineGameChat>([&](OnlineGameChat& chat) {
    chat.onlineRoom_game_chat(msg);
    ++games;
  });
  if (games == 0 && game.world().count<OnlineRooms_controller>() == 0)
    logLine("online", "a chat message was chosen where there is no room or game to send it to");
}

}  // namespace qv::game
