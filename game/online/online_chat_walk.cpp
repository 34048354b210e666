/*
 * Finds the chat messages new to this client by walking from the front of the list, skipping
 * malformed entries, until it meets the remembered pair.
 */
#include "game/online/online_chat_walk.h"

#include <optional>

namespace qv::game {

namespace {

std::optional<OnlineChatMessage> readMessage(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto player = entry.find("player");
  const auto msg = entry.find("msg");
  if (player == entry.end() || msg == entry.end() || !player->is_string() || !msg->is_string()) return std::nullopt;
  return OnlineChatMessage{player->get<std::string>(), msg->get<std::string>()};
}

}  // namespace

OnlineChatWalk Online_Chat_walk(const nlohmann::json& chat, std::string_view last_player, std::string_view last_msg,
                                std::string_view myUid) {
  OnlineChatWalk walk{{}, std::string(last_player), std::string(last_msg)};
  if (!chat.is_array()) return walk;
  const OnlineChatMessage last{std::string(last_player), std::string(last_msg)};
  bool newestTaken = false;
  for (const nlohmann::json& entry : chat) {
    const std::optional<OnlineChatMessage> message = readMessage(entry);
    if (!message) continue;
    // The newest readable entry becomes the pair before the stop and sender tests, so an own
    // message moves it too: [me Move!!, b Oops] shows Oops and remembers me, Move!!.
    if (!newestTaken) {
      newestTaken = true;
      walk.last_player = message->player;
      walk.last_msg = message->msg;
    }
    // A remembered pair that has left the list never matches, so all of the others' messages count
    // as new.
    if (*message == last) break;
    if (message->player != myUid) walk.toShow.push_back(*message);
  }
  return walk;
}

}  // namespace qv::game
