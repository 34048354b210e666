#pragma once
// Building game-state documents: the deal, the current state, the last move, a new All Fives round.
//
// {"order": [ids], "data": {id: {"hand": [tiles], "points": n}, "match": record, "lastMove": {...}},
//  "matchInitData": {"rules": n}, "playerTurn": id}

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/rules/match_state.h"
#include "game/rules/random.h"
#include "game/rules/result.h"

namespace qv::rules {

// The document of a fresh deal or round: everything but "data" / "match", "lastMove" and "timestamp".
nlohmann::json Dominoes_dealDocument(const MatchState& state);

// The document of the current state: the start document (a deal document when there is none) with
// "playerTurn", "data" / "match" and every seat's "hand" and "points" overwritten; every other key is
// carried over.
nlohmann::json Dominoe_getGame(const MatchState& state);

// Sets "data" / "lastMove", replacing any earlier one.
void Dominoe_inject_lastMove(nlohmann::json& document, std::string_view uid, std::optional<Tile> tile, int points, int draw);

// The document text of a fresh deal for 2 to 4 distinct player ids in seat order.
Result<std::string> Dominoes_init(Rules rules, std::span<const std::string> ids, RandomSource& random);
// A deal against the CPU: the local player, then "CPU_1", "CPU_2", "CPU_3", each when its flag is set.
Result<std::string> Dominoes_vsCPU_init(Rules rules, std::string_view localId, std::array<bool, 3> cpuSeats,
                                        RandomSource& random);

// The document of the next All Fives round, opened by the round winner with every score kept
// (Dominoes_Fives_newRoundState as a document).
nlohmann::json Dominoes_Fives_newRound(const MatchState& state, int roundWinner, RandomSource& random);

}  // namespace qv::rules
