#pragma once
// The waiting entity of a CPU game: keeps the room made for the player polled while the player
// goes through the stage list and the CPU match, shows the waiting icon on the CPU table (a press
// on it makes the offer again), and when somebody enters the room tells the player and takes
// them to the room's lobby, where they are the admin.

#include <string>

#include "game/online/online_room_matchmaking_waiting.h"

namespace qv::game {

class Dominoes_Online_Matchmaking_waiting : public OnlineRoom_Matchmaking_waiting {
 public:
  static constexpr double kScale = 0.5;
  // Below the seats of the CPU table, clear of its back button.
  static constexpr double kBelowSeats = 100;
  // Its place is on the screen's left edge; the icon keeps this far from it.
  static constexpr double kEdgeMargin = 18;

  // The rules of the CPU game the room was made for; an offer made again makes its room so.
  int rules = 0;

  void create() override;
  void step() override;
  void drawGui(qv::Canvas& canvas) override;

  // Whether a screen keeps the waiting: the stage list and the CPU match.
  static bool keepsWaitingOn(const std::string& screen);

 protected:
  bool keepsOn(const std::string& screen) const override { return keepsWaitingOn(screen); }
  void onSomeoneArrived() override;

 private:
  bool shown() const;
  bool pressedOn() const;
  double iconX() const { return x + kEdgeMargin; }
};

// Moves every waiting entity to the GUI place below the seats of a table whose seats end at
// `seatsBottom` (the match controller's call when its match starts or is laid out again).
void Dominoes_Online_Matchmaking_waiting_place(qv::Game& game, double seatsBottom);

}  // namespace qv::game
