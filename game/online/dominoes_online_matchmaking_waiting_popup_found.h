#pragma once
// Tells the player, on the way from the CPU game to the lobby, that somebody entered their room.

#include <string>

#include "game/ui/popup_ok.h"

namespace qv::game {

class Dominoes_Online_Matchmaking_waiting_popup_found : public Popup_ok {
 public:
  static constexpr double kHeight = 656;
  static constexpr double kAntennaAbove = 100;
  static constexpr double kAntennaScale = 0.8;
  static constexpr double kTextBelow = 25;

  std::string roomID;

  void create() override;
  void drawGui(qv::Canvas& canvas) override;

 protected:
  void computeLines() override;

 private:
  qv::SpriteId antenna_ = qv::kNoSprite;
};

// Opens the found pop-up; it outlives the change of screen to the lobby.
void Dominoes_Online_Matchmaking_waiting_popup_found_open(qv::Game& game);

}  // namespace qv::game
