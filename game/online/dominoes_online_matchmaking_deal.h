#pragma once
// The admin's deal once every named player has accepted: the first game-state document of the
// room's rule set for the seat order, stamped with the database's own time when it is stored.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/rules/match_state.h"
#include "game/rules/random.h"
#include "game/rules/result.h"

namespace qv::game {

// "rules" of the room's match settings; Draw when it is absent or not a rule set.
rules::Rules lobbyRoomRules(const nlohmann::json& matchInitData);

rules::Result<nlohmann::json> Dominoes_Online_Matchmaking_firstDocument(const nlohmann::json& matchInitData,
                                                                        const std::vector<std::string>& seats,
                                                                        rules::RandomSource& random);

}  // namespace qv::game
