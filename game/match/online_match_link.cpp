#include "game/match/online_match_link.h"

#include "engine/core/game.h"

namespace qv::game {

bool onlineMatch() { return qv::Game::current().world().count<OnlineMatchLink>() > 0; }

void Dominoes_toOnline(const nlohmann::json& document) {
  qv::Game::current().world().each<OnlineMatchLink>([&](OnlineMatchLink& link) { link.Dominoes_toOnline(document); });
}

}  // namespace qv::game
