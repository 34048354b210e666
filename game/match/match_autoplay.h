#pragma once
// Plays the local seat through the player's own input: the tile the CPU would play is dragged from
// the hand strip onto its open end, bones are tapped on the boneyard panel, and every pop-up is
// confirmed 2 seconds after it has come to the centre; a first run is carried through by its OK
// button. It lives across screens.

#include <optional>

#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace qv::game {

class Popup_system;
class Dominoes_controller;

class Match_autoplay : public qv::Entity {
 public:
  static constexpr int kConfirmAfter = 60;
  static constexpr int kDragFrames = 8;
  // A pop-up within this many GUI pixels of its aim has come to the centre.
  static constexpr double kCentredWithin = 2;
  // Frames of rest between two actions, so that the table answers the last one first.
  static constexpr int kSettleFrames = 5;

  void create() override;
  void endStep() override;

 private:
  bool confirmPopup();
  bool drawFromBoneyard();
  bool pressFirstRunOk();
  bool playLocalTurn(Dominoes_controller& controller);

  qv::Ref<Popup_system> watched_;
  int centredFrames_ = 0;
  int rest_ = 0;
};

}  // namespace qv::game
