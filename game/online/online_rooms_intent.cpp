#include "game/online/online_rooms_intent.h"

#include "engine/core/game.h"

namespace qv::game {

void OnlineRooms_intent::screenStart() {
  // The screen it was made for starts once; a later change finds it already on its way out.
  if (arrived_) return;
  arrived_ = true;
  setTimer(kLeaveTimer, 1);
}

void OnlineRooms_intent::timer(int slot) {
  if (slot == kLeaveTimer) destroy();
}

void OnlineRooms_goToRoom(Game& game, const std::string& screen, const std::string& roomID,
                          const std::string& gameUrl) {
  auto intent = game.create<OnlineRooms_intent>(0, 0);
  intent->roomID = roomID;
  intent->game_url = gameUrl;
  game.gotoScreen(screen);
}

std::string OnlineRooms_intentRoomID(Game& game) {
  const auto intent = game.world().find<OnlineRooms_intent>();
  return intent ? intent->roomID : std::string();
}

std::string OnlineRooms_intentGameUrl(Game& game) {
  const auto intent = game.world().find<OnlineRooms_intent>();
  return intent ? intent->game_url : std::string();
}

}  // namespace qv::game
