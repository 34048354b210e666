#pragma once
// Chat messages shown at the table: the bubble of one message at a seat, the sender's own bubble
// at once, and the new messages of a game node's chat list at their senders' seats.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/ref.h"

namespace qv::game {

class Dominoes_player;
class Online_Chat_button_gui;

// The bubble of `msg` flying out of the seat: an emoji bubble when the text stands for an emoji,
// else a text bubble. False (and a log line) for an emoji text that names no emoji.
bool Online_Chat_bubbleAt(const Dominoes_player& seat, const std::string& msg);

// The sender sees its own message at once at the local seat of the match on the screen; where
// there is no such seat (the lobby) nothing is shown.
void Online_Chat_showOwn(const std::string& msg);

// What the online game does with the node's "chat" list on every node update: the messages of
// other players that came after the newest one already shown (`last_player`, `last_msg`, which
// then name the list's newest) fly out of their senders' seats.
void Online_Chat_showNew(const nlohmann::json& chat, std::string& last_player, std::string& last_msg);

// The chat button of the online table, made when the match starts (one at a time).
qv::Ref<Online_Chat_button_gui> Online_Chat_placeButton();

}  // namespace qv::game
