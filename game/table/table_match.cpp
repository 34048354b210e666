/*
 * Looks the match up afresh among the current world's entities.
 */
#include "game/table/table_match.h"

#include "engine/core/game.h"

namespace qv::game {

TableMatch* TableMatch_get() {
  TableMatch* found = nullptr;
  Game::current().world().each<qv::Entity>([&found](qv::Entity& e) {
    // A cross-cast, since TableMatch itself does not derive from Entity.
    if (!found) found = dynamic_cast<TableMatch*>(&e);
  });
  return found;
}

}  // namespace qv::game
