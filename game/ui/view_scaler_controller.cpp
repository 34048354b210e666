/*
 * Replaces the scaler with one showing the whole room, then copies the resulting view size to the
 * GUI layer.
 */
#include "game/ui/view_scaler_controller.h"

#include "engine/core/game.h"
#include "game/ui/view_scaler.h"

namespace qv::game {

void ViewScaler_controller::create() { fitView(); }

void ViewScaler_controller::screenStart() { fitView(); }

void ViewScaler_controller::fitView() {
  auto& held = game().service<ViewScalerService>().ViewScaler_Velnar;
  if (held) held->destroy();
  // The emptied reference makes the set-up call below create a fresh scaler.
  held = {};
  ViewScaler_roomSafeZone();
  game().canvas().setGuiSize(ViewScaler_getWidth(), ViewScaler_getHeight());
}

}  // namespace qv::game
