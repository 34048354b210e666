#pragma once

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "game/ui/tween.h"

namespace qv::game {

class Popup_wait;

// The first run's OK: behind a wait pop-up it asks whether the player's public record exists,
// and goes to the main menu once it does. A reply that says it is missing, or a failed one,
// publishes the nickname again and asks again after a pause that grows from half a second to
// five, so a lost first publish cannot keep the player waiting and the server is not hammered.
class init_OK : public qv::Entity {
 public:
  static constexpr double kPulseSpeed = 0.3;
  static constexpr double kPressRadius = 110;

  void create() override;
  void step() override;
  void timer(int slot) override;
  void async(const qv::AsyncEvent& event) override;
  void draw(qv::Canvas& canvas) override;

  bool waiting() const { return request_ != qv::kNoRequest || timerActive(kAskAgainTimer); }

 private:
  static constexpr int kAskAgainTimer = 0;

  void ask();

  TweenClocks tween;
  qv::Ref<Popup_wait> wait_;
  qv::RequestId request_ = qv::kNoRequest;
  int misses_ = 0;
};

// Frames to wait before asking again after `misses` replies that found no record (1 or more):
// half a second, doubling, at most five seconds.
int init_OK_pauseFrames(int misses);

}  // namespace qv::game
