/*
 * Turns chat messages into bubble entities at the seats of the current match. Own messages go
 * straight to the local seat, while the node's list passes through the walk, which picks what is
 * new, and then to each sender's seat. Both end in the same bubble function, and a missing match
 * or seat means no bubble.
 */
#include "game/online/online_chat_bubbles.h"

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "game/match/dominoes_controller.h"
#include "game/match/dominoes_player.h"
#include "game/online/game_chat_bubble.h"
#include "game/online/online_chat_button.h"
#include "game/online/online_chat_texts.h"
#include "game/online/online_chat_walk.h"

namespace qv::game {

bool Online_Chat_bubbleAt(const Dominoes_player& seat, const std::string& msg) {
  Game& game = Game::current();
  if (!Online_Chat_isEmoji(msg)) {
    game.create<Game_text>(seat.x, seat.y)->text = msg;
    return true;
  }
  const std::optional<int> frame = Online_Chat_emojiFrame(msg);
  if (!frame) {
    // Only the first 40 bytes are logged, so a long message cannot flood the log.
    logLine("chat", "a chat message names no emoji we have and is not shown: " + msg.substr(0, 40));
    return false;
  }
  game.create<Game_emoji>(seat.x, seat.y)->frame = *frame;
  return true;
}

void Online_Chat_showOwn(const std::string& msg) {
  const Ref<Dominoes_controller> match = Dominoes_controller_get();
  if (!match) return;
  const Ref<Dominoes_player> seat = match->localSeat();
  if (seat) Online_Chat_bubbleAt(*seat, msg);
}

void Online_Chat_showNew(const nlohmann::json& chat, std::string& last_player, std::string& last_msg) {
  const Ref<Dominoes_controller> match = Dominoes_controller_get();
  const std::string myUid = match ? match->myUid : std::string();
  OnlineChatWalk walk = Online_Chat_walk(chat, last_player, last_msg, myUid);
  // The markers advance before the match check, so messages that arrive without a match count as
  // seen and do not appear later.
  last_player = std::move(walk.last_player);
  last_msg = std::move(walk.last_msg);
  if (!match) return;
  for (const OnlineChatMessage& m : walk.toShow) {
    const Ref<Dominoes_player> seat = match->seatOf(m.player);
    if (seat) Online_Chat_bubbleAt(*seat, m.msg);
  }
}

Ref<Online_Chat_button_gui> Online_Chat_placeButton() {
  Game& game = Game::current();
  // An existing button is returned as it is, so repeated calls do not stack buttons.
  if (Ref<Online_Chat_button_gui> there = game.world().find<Online_Chat_button_gui>()) return there;
  return game.create<Online_Chat_button_gui>(0, 0);
}

}  // namespace qv::game
