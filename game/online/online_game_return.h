#pragma once
// The way back to an online game after a restart or a drop. On the main menu, when a seat is kept
// (online_game_seat.h), the check reads the game node; while the node still lists this player
// under "players" it offers "return to your game", and a yes takes the seat again on the table
// with the node's current document. A node that no longer lists the player, or is gone, ends the
// kept seat; a read that does not get through is tried again every few seconds, so a connection
// that comes back brings the offer.

#include <string>

#include "engine/base/async_event.h"
#include "engine/core/entity.h"
#include "game/online/online_game_seat.h"
#include "game/ui/popup_ask.h"

namespace qv::game {

class OnlineGame_return : public qv::Entity {
 public:
  // Frames between two reads that did not get through, and between looks for the sign-in.
  static constexpr int kRetryFrames = 150;
  static constexpr int kSignInPollFrames = 30;

  void create() override;
  void timer(int slot) override;
  void async(const qv::AsyncEvent& event) override;

 private:
  static constexpr int kCheckTimer = 0;

  void check();
  void offer();

  OnlineGameSeat seat_;
  qv::RequestId request_ = qv::kNoRequest;
};

// "Return to your game?": yes goes to the table, no leaves the game for good.
class Popup_OnlineGame_return : public Popup_ask {
 public:
  // A title, two lines of text and the buttons.
  static constexpr double kHeight = 700;

  OnlineGameSeat seat;

  void signal(int number) override;
};

}  // namespace qv::game
