#pragma once

#include "engine/core/entity.h"

namespace qv::game {

// Placed on a screen, first: the whole room is shown, centred and widened to the display, and
// the GUI layer takes the view's size (one GUI pixel is one room pixel). The sizing is done when
// it is created, so the entities the screen creates after it (a pop-up opened at once) read the
// GUI size they will be drawn at, and again at the screen's start, after every entity's create.
class ViewScaler_controller : public qv::Entity {
 public:
  void create() override;
  void screenStart() override;

 private:
  void fitView();
};

}  // namespace qv::game
