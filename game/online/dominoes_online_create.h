#pragma once
// The Online screen's create button: it pulses, opens the room choices, and once they are
// confirmed creates the room under the profile's nickname behind a wait pop-up, then takes the
// player into the new room's lobby. A create that gets no answer is sent again after a growing
// pause; one still unanswered 15 s after the player confirmed gives up with an error.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/ref.h"
#include "game/online/online_rooms_button_request.h"
#include "game/online/retry_pause.h"
#include "game/ui/tween.h"

namespace qv::game {

class Popup_wait;

class Dominoes_Online_create : public OnlineRooms_button_request {
 public:
  static constexpr double kPulseSpeed = 0.3;
  static constexpr double kErrorHeight = 656;
  static constexpr int kGiveUpFrames = 15 * 30;

  std::string nickname;
  qv::Ref<Popup_wait> clock_wait;

  void create() override;
  void step() override;
  void async(const qv::AsyncEvent& event) override;
  void timer(int slot) override;
  void draw(qv::Canvas& canvas) override;

  // The pop-up's confirmation: sends the create with these choices.
  void sendCreate(int isPrivate, int rules, int maxPlayers);
  // Whether a create is out (or waiting to be sent again).
  bool creating() const { return timerActive(kGiveUpTimer); }

 private:
  static constexpr int kRetryTimer = 0;
  static constexpr int kGiveUpTimer = 1;

  void openChoices();
  void send();
  void finish();
  void showError(const char* text) const;

  bool private_ = false;
  nlohmann::json matchInitData_;
  RetryPause retry_;
  TweenClocks tween_;
  qv::SpriteId lettering_ = qv::kNoSprite;
};

// The nickname a new room carries: the profile file's, or the translated "Anonymous".
std::string Dominoes_Online_profileNickname(qv::Game& game);

}  // namespace qv::game
