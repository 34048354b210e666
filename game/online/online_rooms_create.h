#pragma once
// The plain rooms menu's create button and its privacy toggle. The button reads the player's
// public nickname once, names the room after it and takes the player into the new room's lobby;
// a create the service refuses or never answers is sent again after a growing pause.

#include <string>

#include "game/online/online_rooms_button_request.h"
#include "game/online/retry_pause.h"

namespace qv::game {

class OnlineRooms_create_private : public OnlineRooms_button_request {
 public:
  int private_ = 0;

  void step() override;

 protected:
  void onPress() override { private_ = 1 - private_; }
};

class OnlineRooms_create : public OnlineRooms_button_request {
 public:
  std::string nickname;

  void create() override;
  void async(const qv::AsyncEvent& event) override;
  void timer(int slot) override;

 protected:
  void onPress() override;
  bool lockedByState() const override { return timerActive(kRetryTimer); }

 private:
  static constexpr int kRetryTimer = 0;
  void send();
  void retryLater(const std::string& why);

  qv::RequestId nicknameRead_ = qv::kNoRequest;
  bool private_ = false;
  RetryPause retry_;
};

}  // namespace qv::game
