/*
 * Registers three gallery pages that show the chat panel alone, four bubbles at fixed seats, and
 * the bubbles together with the chat button. Seat positions are fractions scaled by the GUI size
 * when a page is entered. All three pages share one clean-up function.
 */
#include "game/screens/gallery_chat.h"

#include <array>

#include "engine/core/game.h"
#include "game/online/game_chat_bubble.h"
#include "game/online/online_chat_button.h"
#include "game/online/online_chat_controller.h"
#include "game/screens/gallery_screen.h"

namespace qv::game {
namespace {

// Where the seats of a four-player table stand, as fractions of the GUI layer.
struct Spot {
  double x, y;
};
constexpr std::array<Spot, 4> kSeatSpots = {Spot{0.5, 0.86}, Spot{0.14, 0.3}, Spot{0.5, 0.1}, Spot{0.86, 0.3}};

void showBubbles(Game& game) {
  const double w = game.canvas().guiWidth(), h = game.canvas().guiHeight();
  const char* texts[] = {"Move!!", "I'll Win", "U're God"};
  for (std::size_t i = 0; i < kSeatSpots.size(); ++i) {
    const double x = kSeatSpots[i].x * w, y = kSeatSpots[i].y * h;
    // The last seat shows an emoji, so `texts` is read only at 0 to 2; another seat needs another
    // text.
    if (i == 3) {
      game.create<Game_emoji>(x, y)->frame = 12;
    } else {
      game.create<Game_text>(x, y)->text = texts[i];
    }
  }
}

// Serves as `leave` for each page here, so it asks for every kind, though a single page may have
// made only one of them.
void clearChat(Game& game) {
  game.world().destroyAll<Online_Chat_controller>();
  game.world().destroyAll<Game_vizual_feature>();
  game.world().destroyAll<Online_Chat_button>();
}

}  // namespace

void Gallery_addChatPages(Game& game) {
  Gallery_addPage(game, {"Chat: panel", [](Game& g) { g.create<Online_Chat_controller>(0, 0); }, clearChat,
                         kGalleryPageFrames});
  Gallery_addPage(game, {"Chat: bubbles", showBubbles, clearChat, kGalleryPageFrames});
  Gallery_addPage(game, {"Chat: play",
                         [](Game& g) {
                           g.create<Online_Chat_button_gui>(0, 0);
                           showBubbles(g);
                         },
                         clearChat, kGalleryPageFrames * 10, true});
}

}  // namespace qv::game
