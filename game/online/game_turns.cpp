/*
 * Derives turn, presence and match decisions from the node's JSON and the controller's state
 * without changing either; the caller does the writing. Presence runs from the freshest time
 * through each player's lag to the requests. When a turn has run out, the seat search finds the
 * next holder, and that uid goes into a copy of the document. Maps are checked for their shape
 * before they are read.
 */
#include "game/online/game_turns.h"

#include <algorithm>

#include "game/online/map_difference.h"
#include "game/online/server_value.h"

namespace qv::game {

namespace {

using nlohmann::json;

std::optional<double> presenceOf(const json& players, const std::string& uid) {
  const auto it = players.find(uid);
  // An absent key and a time that is no number read alike here; presenceRequests tells them apart
  // for the turn holder by looking for the key first.
  if (it == players.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

// How far `uid`'s presence lags the freshest; none when it holds no time.
std::optional<double> lagOf(const json& players, const std::string& uid, double freshest) {
  const std::optional<double> time = presenceOf(players, uid);
  if (!time) return std::nullopt;
  return freshest - *time;
}

}  // namespace

std::string OnlineRooms_nextTurn(const std::vector<std::string>& order, const json& players,
                                 const std::string& playerTurn) {
  if (!players.is_object() || order.empty()) return playerTurn;
  const auto n = static_cast<long>(order.size());
  const auto at = std::find(order.begin(), order.end(), playerTurn);
  // Starting at -1 makes step 1 land on seat 0 when the holder has no seat. With three seats and
  // the holder at index 2, the steps try seats 0, 1 and 2, so the holder itself comes last.
  const long from = at == order.end() ? -1 : static_cast<long>(at - order.begin());
  for (long step = 1; step <= n; ++step) {
    const std::string& candidate = order[static_cast<std::size_t>((from + step) % n)];
    if (players.contains(candidate)) return candidate;
  }
  return playerTurn;
}

std::string OnlineRooms_nextTurn(const GameNodeState& state) {
  return OnlineRooms_nextTurn(state.players_order, state.players, state.playerTurn);
}

std::optional<double> freshestPresence(const json& players) {
  std::optional<double> freshest;
  if (!players.is_object()) return freshest;
  for (const auto& [uid, time] : players.items()) {
    // value_or seeds the maximum with the first number found, so no made-up starting value can win
    // over the real times.
    if (time.is_number()) freshest = std::max(freshest.value_or(time.get<double>()), time.get<double>());
  }
  return freshest;
}

PresenceRequests presenceRequests(const GameNodeState& state) {
  PresenceRequests asks;
  if (!state.players.is_object() || !state.players.contains(state.myUid)) return asks;
  const std::optional<double> freshest = freshestPresence(state.players);
  // With no numeric time there is nothing to measure from, so even a holder missing from the
  // players is not jumped.
  if (!freshest) return asks;
  if (!state.myTurn() && !state.playerTurn.empty()) {
    // A holder whose key is gone is jumped at once; one still present must lag by more than the
    // limit. With a freshest time of 50000 and a limit of 10000, 39999 is jumped and 40000 is not.
    if (!state.players.contains(state.playerTurn)) {
      asks.jumpTurn = true;
    } else if (const auto lag = lagOf(state.players, state.playerTurn, *freshest)) {
      asks.jumpTurn = *lag > static_cast<double>(state.limit_ms_jumpTurn);
    }
  }
  for (const auto& [uid, time] : state.players.items()) {
    if (uid == state.myUid) continue;
    const auto lag = lagOf(state.players, uid, *freshest);
    if (lag && *lag > static_cast<double>(state.limit_ms_dropPlayer)) asks.drops.push_back(uid);
  }
  return asks;
}

bool turnRanOut(const GameNodeState& state, bool repeatRunning) {
  if (repeatRunning || !state.myTurn() || state.turnAnswered()) return false;
  const std::optional<double> clock = state.turnClock();
  return clock && *clock > state.limit_ms_moveTime;
}

std::optional<json> passedTurnData(const json& node, const std::string& nextTurn, bool withoutLastMove) {
  const json* data = mapAt(node, "data");
  if (!data) return std::nullopt;
  // `data` points into the caller's node, so the changes go to a copy; fields not touched below
  // pass through as they were.
  json passed = *data;
  passed["playerTurn"] = nextTurn;
  passed["timestamp"] = Firebase_DataBase_ServerValue_TIMESTAMP();
  if (withoutLastMove) {
    const auto inner = passed.find("data");
    if (inner != passed.end() && inner->is_object()) inner->erase("lastMove");
  }
  return passed;
}

json rematchData(const std::string& newRoomID) {
  return {{"timestamp", Firebase_DataBase_ServerValue_TIMESTAMP()}, {"newRoomID", newRoomID}};
}

bool aloneAfterOneLeft(const json& previousPlayers) {
  const std::size_t before = previousPlayers.is_object() ? previousPlayers.size() : 0;
  // Two before the update means one now. A value that is not a map counts as zero players and so
  // answers true as well.
  return before < 3;
}

bool isFreshDeal(const json& document) {
  const json* inner = mapAt(document, "data");
  if (!inner) return false;
  const auto match = inner->find("match");
  return match == inner->end() || match->empty();
}

MatchUpdate matchUpdateOf(const json& node, const std::string& myUid) {
  MatchUpdate update;
  const json* data = mapAt(node, "data");
  if (!data) return update;
  const auto rematch = data->find("newRoomID");
  if (rematch != data->end()) {
    // The mere presence of the key rules out applying the document: an empty or non-text id leaves
    // the kind at Nothing.
    if (!rematch->is_string() || rematch->get<std::string>().empty()) return update;
    update.kind = MatchUpdate::Kind::FollowRematch;
    update.newRoomID = rematch->get<std::string>();
    return update;
  }
  const json* inner = mapAt(*data, "data");
  const json* lastMove = inner ? mapAt(*inner, "lastMove") : nullptr;
  // A move without a player_uid compares as null, which equals no text, and comparing as json
  // avoids a conversion that would throw on another type.
  if (lastMove && !myUid.empty() && lastMove->value("player_uid", json()) == json(myUid)) {
    update.kind = MatchUpdate::Kind::OwnMove;
    return update;
  }
  update.kind = MatchUpdate::Kind::Apply;
  update.data = *data;
  return update;
}

}  // namespace qv::game
