#pragma once

#include "engine/core/entity.h"

namespace qv::game {

// Placed on a screen: at its start the whole room is shown, centred and widened to the display,
// and the GUI layer takes the view's size (one GUI pixel is one room pixel).
class ViewScaler_controller : public qv::Entity {
 public:
  void screenStart() override;
};

}  // namespace qv::game
