#pragma once
// The offer to be found online while playing against the CPU: the antenna, the question and a
// yes / no; yes makes a public room under the CPU game's rules and the waiting that keeps it
// open. The offer stays on the CPU screens (it is opened on the rule choice on its way to the
// stage list) and goes with them.

#include <string>

#include "game/ui/popup_ask.h"

namespace qv::game {

class Dominoes_Online_Matchmaking_waiting_popup_jump : public Popup_ask {
 public:
  static constexpr double kHeight = 656;
  static constexpr double kAntennaAbove = 170;

  // The room of the waiting entity that opened it again; not read.
  std::string roomID;
  // The rules of the CPU game, for the room it makes.
  int rules = 0;

  void create() override;
  void screenStart() override;
  void signal(int number) override;
  void drawGui(qv::Canvas& canvas) override;

 protected:
  void computeLines() override;

 private:
  qv::SpriteId antenna_ = qv::kNoSprite;
};

// The pop-up the rule choice opens on its way to the stage list: the same offer.
class Dominoes_Online_Matchmaking_waiting_popup : public Dominoes_Online_Matchmaking_waiting_popup_jump {};

}  // namespace qv::game
