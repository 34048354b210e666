#pragma once
// What a test needs to play the table through the input a player uses: the tile entities by their
// text, and a finger that drags a hand tile so that the held tile comes to lie over a room point.

#include <string_view>
#include <vector>

#include "engine/core/game.h"
#include "game/table/dominoe_game.h"
#include "game/table/dominoe_hand.h"
#include "game/ui/gui_coordinates.h"

namespace qv::game::testing {

template <class Kind>
Kind* tileEntityOf(Game& game, std::string_view text) {
  Kind* found = nullptr;
  game.world().each<Kind>([&](Kind& t) {
    if (!found && t.dominoe.text() == text) found = &t;
  });
  return found;
}

inline Dominoe_hand* handTileOf(Game& game, std::string_view text) { return tileEntityOf<Dominoe_hand>(game, text); }
inline Dominoe_game* boardTileOf(Game& game, std::string_view text) { return tileEntityOf<Dominoe_game>(game, text); }

// The GUI point where the pointer lets go so that the held tile lies over the room point: a finger
// holds it 100 room pixels above itself, a mouse right under the pointer.
inline InputScript::Point fingerOver(double roomX, double roomY, PointerSource source = PointerSource::Touch) {
  const double below = source == PointerSource::Touch ? Dominoe_hand::kHeldAbove : 0;
  return {X_toGUI(roomX), Y_toGUI(roomY + below)};
}

// Queues a drag from the hand tile to the GUI point in a few frames.
inline void scriptDragHandTile(Game& game, const Dominoe_hand& tile, InputScript::Point to,
                               PointerSource source = PointerSource::Touch) {
  const InputScript::Point from{tile.x, tile.y};
  std::vector<InputScript::Point> path;
  for (int i = 0; i <= 4; ++i) path.push_back({from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
  game.script().drag(path, source);
}

}  // namespace qv::game::testing
