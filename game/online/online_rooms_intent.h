#pragma once
// Carries a room id (and, on the way to a game, the game address) from one screen to the next:
// whoever sends a player into a room creates one, fills it and changes screen; the next screen's
// controllers read it as they are created. It goes one frame after that screen has started.

#include <string>

#include "engine/core/entity.h"

namespace qv::game {

class OnlineRooms_intent : public qv::Entity {
 public:
  std::string roomID;
  std::string game_url;

  void create() override { persistent = true; }
  void screenStart() override;
  void timer(int slot) override;

 private:
  static constexpr int kLeaveTimer = 0;
  bool arrived_ = false;
};

// Creates an intent for `roomID` (and `gameUrl`) and goes to `screen`.
void OnlineRooms_goToRoom(qv::Game& game, const std::string& screen, const std::string& roomID,
                          const std::string& gameUrl = "");

// The first intent found: the room id and game address it carries, or empty ones.
std::string OnlineRooms_intentRoomID(qv::Game& game);
std::string OnlineRooms_intentGameUrl(qv::Game& game);

}  // namespace qv::game
