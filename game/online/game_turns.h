#pragma once
// The decisions of a game controller about turns and presence, and the documents it writes.
// Value code over the node and the controller's state.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/online/game_node.h"

namespace qv::game {

// From the seat of `playerTurn` in `order` (from before the first seat when it has none), the
// first seat forward, cyclically, whose player has a key in `players`. It always ends: when no
// other seat is present, when the order is still empty (a first read before the game start
// filled it) or holds nobody present, it returns `playerTurn` itself.
std::string OnlineRooms_nextTurn(const std::vector<std::string>& order, const nlohmann::json& players,
                                 const std::string& playerTurn);
std::string OnlineRooms_nextTurn(const GameNodeState& state);

// The largest presence time under "players": the freshest news any player sent. Presence gaps
// are measured from it, not from this client's own time, so a client whose own writes fail
// (and whose time falls behind) does not take the healthy players for silent ones.
std::optional<double> freshestPresence(const nlohmann::json& players);

// What this client asks of the room service after an update: to jump the turn holder's turn
// and to drop silent players. Nothing while the node does not seat this client. A player whose
// time is the freshest is never named; a gap of exactly the limit does not count.
struct PresenceRequests {
  bool jumpTurn = false;
  std::vector<std::string> drops;
};
PresenceRequests presenceRequests(const GameNodeState& state);

// The turn clock passed the turn length on this player's turn, this client has not answered the
// turn with a document of its own yet, and no repeat of the pass runs.
bool turnRanOut(const GameNodeState& state, bool repeatRunning);

// The node's "data" with the turn passed to `nextTurn` and a new server time: what the holder
// of a turn that ran out writes. `withoutLastMove` also drops "data" / "lastMove", so that the
// player who made the last move applies this document too. None when the node has no "data".
std::optional<nlohmann::json> passedTurnData(const nlohmann::json& node, const std::string& nextTurn,
                                             bool withoutLastMove);

// What the rematch writes as the node's "data": every client follows it to the new room.
nlohmann::json rematchData(const std::string& newRoomID);

// After one player left a game of `previousPlayers` (the copy before the update), this player
// is alone.
bool aloneAfterOneLeft(const nlohmann::json& previousPlayers);

// Whether a game-state document is a deal nobody has played on yet: its "data" / "match" is
// absent or empty.
bool isFreshDeal(const nlohmann::json& document);

// What a dominoes client does with a node whose document's time changed.
struct MatchUpdate {
  enum class Kind { FollowRematch, OwnMove, Apply, Nothing };
  Kind kind = Kind::Nothing;
  std::string newRoomID;  // FollowRematch
  nlohmann::json data;    // Apply: the document
};
MatchUpdate matchUpdateOf(const nlohmann::json& node, const std::string& myUid);

}  // namespace qv::game
