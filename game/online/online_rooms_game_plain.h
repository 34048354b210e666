#pragma once
// The plain game: a test game on the game controller whose only move passes the turn. Its seats
// show whose turn it is and each player's presence; its move button writes the pass; its exit
// leaves the game.

#include <optional>
#include <string>

#include "game/online/online_rooms_button_request.h"
#include "game/online/online_rooms_game.h"

namespace qv::game {

// The plain game's controller: a game controller with the plain reactions as they stand.
class OnlineRooms_game_numbers : public OnlineRooms_game {};

class OnlineRooms_game_player : public qv::Entity {
 public:
  static constexpr double kTurnDotLift = 110;
  static constexpr double kTurnDotRadius = 10;
  static constexpr double kPresenceBelow = 55;
  static constexpr double kPresenceWidth = 100;
  static constexpr double kPresenceLimitMs = 10000;

  std::string uid;
  bool myTurn = false;
  std::optional<double> timestamp;
  std::optional<double> timestamp_ref;

  void draw(qv::Canvas& canvas) override;
};

class OnlineRooms_game_move : public OnlineRooms_button_request {
 public:
  qv::RequestId request_setNode = qv::kNoRequest;

  void create() override;
  void step() override;
  void async(const qv::AsyncEvent& event) override;

 protected:
  void onPress() override;
  bool lockedByState() const override;
};

// Sends the game's exit and then does what its press does where it is placed: `target` names
// the screen it leads to.
class OnlineRooms_game_exit : public OnlineRooms_button_request {
 public:
  std::string target;

  void create() override;

 protected:
  void onPress() override;
};

}  // namespace qv::game
