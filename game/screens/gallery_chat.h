#pragma once

namespace qv {
class Game;
}

namespace qv::game {

// Gallery pages of the chat: the panel as it opens, and bubbles of texts and emoji in flight from
// the four seat corners; the last page can be played on (press the chat button).
void Gallery_addChatPages(qv::Game& game);

}  // namespace qv::game
