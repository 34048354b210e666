#pragma once
// Which chat messages of a game node are new to this client. The node keeps its "chat" list newest
// first; the client remembers the sender and text of the newest message it has already taken in
// (`last_player`, `last_msg`) and shows only what came after it, never its own messages.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace qv::game {

struct OnlineChatMessage {
  std::string player;
  std::string msg;
  bool operator==(const OnlineChatMessage&) const = default;
};

struct OnlineChatWalk {
  // Other players' new messages, newest first.
  std::vector<OnlineChatMessage> toShow;
  // The pair to remember from now on: the list's newest message (unchanged when nothing was new).
  std::string last_player;
  std::string last_msg;
};

// Walks the node's chat list from the newest message to the first one equal to the last pair.
// A list that is missing, empty or not a list leaves the pair as it was; entries that are not
// {"player": text, "msg": text} are passed over.
OnlineChatWalk Online_Chat_walk(const nlohmann::json& chat, std::string_view last_player, std::string_view last_msg,
                                std::string_view myUid);

}  // namespace qv::game
