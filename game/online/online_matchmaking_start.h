#pragma once
// Meeting in a room from the command line: once the player is signed in and the start-up has
// passed, it creates a public room of the asked rules and size (printing "room CODE" on standard
// output for the other processes) or takes the given code, and opens that room's lobby. A create
// that goes unanswered or is refused is sent again after a growing pause.

#include <string>

#include "engine/core/entity.h"
#include "game/online/retry_pause.h"

namespace qv::game {

class OnlineMatchmaking_start : public qv::Entity {
 public:
  bool createRoom = false;
  int rules = 0;
  int maxPlayers = 4;
  std::string roomID;  // the room to join when not creating

  void create() override;
  void step() override;
  void timer(int slot) override;
  void async(const qv::AsyncEvent& event) override;

 private:
  static constexpr int kRetryTimer = 0;

  bool ready() const;
  void sendCreate();
  void retryLater(const std::string& why);
  void openLobby(const std::string& room);

  bool begun_ = false;
  qv::RequestId create_ = qv::kNoRequest;
  RetryPause retry_;
};

}  // namespace qv::game
