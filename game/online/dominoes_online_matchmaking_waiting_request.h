#pragma once
// Makes the public room the player waits in during a CPU game: a create under the CPU game's
// rules for four players; once made, the room's waiting entity; a failed create is sent again,
// without the player limit, after a pause that grows with each failure. It is no button: it shows
// nothing and takes no press. It goes with the CPU screens, and its retries with it.

#include <nlohmann/json.hpp>
#include <string>

#include "game/online/online_rooms_button_request.h"
#include "game/online/retry_pause.h"

namespace qv::game {

class Dominoes_Online_Matchmaking_waiting_request : public OnlineRooms_button_request {
 public:
  static constexpr int kRetryTimer = 0;
  static constexpr int kMaxPlayers = 4;

  // The profile's nickname, the name of the room.
  std::string nickname;
  int rules = 0;

  void create() override;
  // Sends the first create, for a room under `rules`.
  void start(int rulesOfTheGame);
  void async(const qv::AsyncEvent& event) override;
  void timer(int slot) override;
  void signal(int number) override;
  void screenStart() override;
  void step() override {}
  void draw(qv::Canvas&) override {}

 private:
  void send(const nlohmann::json& matchInitData);
  void onCreated();
  void onFailed();

  RetryPause retry_;
  std::string reply_;
};

}  // namespace qv::game
