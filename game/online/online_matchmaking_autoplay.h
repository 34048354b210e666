#pragma once
// A guest's lobby under --autoplay: a second after the call to confirm, it taps the accept control
// as the player would. The admin needs nothing: a full room sends its start request by itself,
// and the pop-ups are confirmed by the match's autoplay.

#include "engine/core/entity.h"

namespace qv::game {

class OnlineMatchmaking_autoplay : public qv::Entity {
 public:
  static constexpr int kAcceptAfter = 30;

  void create() override;
  void endStep() override;

 private:
  int shownFrames_ = 0;
};

}  // namespace qv::game
