#pragma once
// The control that leaves an online game: the GUI back arrow to the `Online` screen, which also
// tells the room service that this player left, so the others see the seat go.

#include "game/profile/room_back.h"

namespace qv::game {

class Dominoes_Online_Game_exit : public RoomBack_gui {
 public:
  void create() override;

 protected:
  void goBack() override;
};

}  // namespace qv::game
