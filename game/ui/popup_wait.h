#pragma once

#include "game/services/sound_adapter.h"
#include "game/ui/popup.h"
#include "game/ui/tween.h"

namespace qv::game {

// A rocking wait sign with the clock sound looping, centred on the GUI and in front of
// everything. Made and removed by the code that waits; while it exists every button is inert
// and queued pop-ups stay hidden.
class Popup_wait : public Popup {
 public:
  static constexpr int kDepth = -100000;

  void create() override;
  void step() override;
  void drawGui(qv::Canvas& canvas) override;
  void destroyed() override;

 private:
  void centre();

  TweenClocks tween;
  SoundHandle clock;
  qv::SpriteId lettering = qv::kNoSprite;
};

}  // namespace qv::game
