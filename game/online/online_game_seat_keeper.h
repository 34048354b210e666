#pragma once
// Placed on the online table's screen: keeps the room id and game address of the room intent it
// finds at its creation in the data folder (online_game_seat.h), and lets it go once the match has
// a winner. Leaving the screen does not let it go by itself: a table left because the node could
// not be reached must still lead back to its game once the connection returns. The ends that do
// close the way back (leaving the game, the alone rule, the node gone) forget the seat where they
// happen, and the main menu's check forgets any seat whose node no longer lists the player.

#include "engine/core/entity.h"

namespace qv::game {

class OnlineGame_seatKeeper : public qv::Entity {
 public:
  void create() override;
  void step() override;

 private:
  bool kept_ = false;
};

}  // namespace qv::game
