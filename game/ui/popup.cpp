#include "game/ui/popup.h"

#include "engine/core/game.h"

namespace qv::game {

int Popup_isOn() { return Game::current().world().count<Popup>(); }

}  // namespace qv::game
