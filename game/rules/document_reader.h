#pragma once
// Reading a game-state document from outside (the network, a saved file) into a match state, checking
// everything the rules rely on. The checker is this reader with the state thrown away, so whatever it
// accepts the rules can play.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "game/rules/match_state.h"
#include "game/rules/result.h"

namespace qv::rules {

inline constexpr long long kMaxPoints = 100000;

struct LastMove {
  std::string player_uid;
  std::optional<Tile> dominoe;  // none: a pass
  int draw = 0;
  int points = 0;

  bool operator==(const LastMove&) const = default;
};

struct ReadDocument {
  // The record as carried, not yet re-rooted; no start document.
  MatchState state;
  std::optional<LastMove> lastMove;
};

// A player entry without "hand" has an empty hand and a "data" without "match" (or with an empty one)
// is the empty board, as the database drops empty lists and objects. "timestamp" is ignored.
Result<ReadDocument> Dominoes_readDocument(const nlohmann::json& document);

// What is wrong with a game-state document, or nothing.
std::optional<std::string> Dominoes_checkDocument(const nlohmann::json& document);
std::optional<std::string> Dominoes_checkDocument(std::string_view text);

}  // namespace qv::rules
