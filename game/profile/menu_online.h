#pragma once

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "game/ui/tween.h"

namespace qv::game {

class Popup_wait;

// The main menu's online button: it counts its presses (an interstitial from the fourth on),
// waits behind a wait pop-up while the sign-in is not done, then goes online.
class Menu_online : public qv::Entity {
 public:
  static constexpr int kGoOnline = 0;  // signal
  static constexpr double kPulseSpeed = 0.3;
  static constexpr double kLetteringAbove = 10;
  static constexpr int kSignInPollFrames = 10;

  void create() override;
  void step() override;
  void timer(int slot) override;
  void signal(int number) override;
  void draw(qv::Canvas& canvas) override;

 private:
  static constexpr int kSignInTimer = 0;

  TweenClocks tween;
  qv::SpriteId lettering_ = qv::kNoSprite;
  qv::Ref<Popup_wait> wait_;
};

}  // namespace qv::game
