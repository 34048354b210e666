/*
 * Finds the online game through the world's entities, so match code can query it or write to it
 * without holding a pointer.
 */
#include "game/match/online_match_link.h"

#include "engine/core/game.h"

namespace qv::game {

bool onlineMatch() { return qv::Game::current().world().count<OnlineMatchLink>() > 0; }

std::string onlineMatchRoomID() {
  std::string room;
  // With several links, the last one visited gives the room.
  qv::Game::current().world().each<OnlineMatchLink>([&](const OnlineMatchLink& link) { room = link.matchRoomID(); });
  return room;
}

void Dominoes_toOnline(const nlohmann::json& document) {
  qv::Game::current().world().each<OnlineMatchLink>([&](OnlineMatchLink& link) { link.Dominoes_toOnline(document); });
}

}  // namespace qv::game
