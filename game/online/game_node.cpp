/*
 * Brings a kept game state up to date with a delivered node and raises a signal for what changed.
 * The order is fixed, because reactions read the state while it is half updated: turn, time,
 * departures, players, presence requests, chat. var_change carries the user id of a signal and is
 * set just before it. firstRead is only read here; the caller clears it after the first node.
 */
#include "game/online/game_node.h"

#include "game/online/game_turns.h"
#include "game/online/map_difference.h"

namespace qv::game {

namespace {

using nlohmann::json;

const json* dataOf(const json& node) { return mapAt(node, "data"); }

// "data" / "playerTurn" as text; "" when it is absent or not a text.
std::string turnOf(const json& node) {
  const json* data = dataOf(node);
  if (!data) return "";
  const auto it = data->find("playerTurn");
  return it != data->end() && it->is_string() ? it->get<std::string>() : "";
}

std::optional<double> timestampOf(const json& node) {
  const json* data = dataOf(node);
  if (!data) return std::nullopt;
  const auto it = data->find("timestamp");
  if (it == data->end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

void takeTurn(GameNodeState& state, const json& node, GameNodeReactions& reactions, bool first) {
  std::string turn = turnOf(node);
  // A missing turn reads as "", so losing a known turn counts as a change too.
  if (turn == state.playerTurn) return;
  // Runs on the first read as well, and before the new turn is stored, so the reaction still sees
  // the old one.
  reactions.turnTaken();
  state.playerTurn = std::move(turn);
  // myTurn() compares with playerTurn, so this must follow the assignment.
  state.iCanMove = state.myTurn();
  if (!first) reactions.gameSignal(game_signal::kTurnChanged);
}

void takeTimestamp(GameNodeState& state, const json& node, GameNodeReactions& reactions, bool first) {
  const std::optional<double> written = timestampOf(node);
  if (written == state.timestamp) return;
  state.timestamp = written;
  // Both times start equal, so turnClock() reads 0 until a pass advances it.
  state.timestamp_ref = written;
  state.clockPasses = 0;
  if (!first) reactions.gameSignal(game_signal::kDocumentWritten);
}

void askOfTheRoomService(GameNodeState& state, GameNodeReactions& reactions) {
  // The requests are worked out once, before any signal, so a reaction that alters the state does
  // not change who is reported.
  const PresenceRequests asks = presenceRequests(state);
  if (asks.jumpTurn) {
    state.var_change = state.playerTurn;
    reactions.gameSignal(game_signal::kJumpTurn);
  }
  for (const std::string& uid : asks.drops) {
    state.var_change = uid;
    reactions.gameSignal(game_signal::kDropPlayer);
  }
}

}  // namespace

std::optional<double> GameNodeState::turnClock() const {
  if (!timestamp || !timestamp_ref) return std::nullopt;
  return *timestamp_ref - *timestamp;
}

void GameNodeState::advanceClock() {
  if (!timestamp) return;
  ++clockPasses;
  // Computed from the start each time instead of added up: 3 passes give timestamp + 100 ms,
  // whatever timestamp_ref held before.
  timestamp_ref = *timestamp + clockPasses * 1000.0 / 30.0;
}

bool gameNodeSeats(const json& node, const std::string& uid) {
  const json* players = mapAt(node, "players");
  // An empty id is never seated, even if the node has an empty key.
  return players && !uid.empty() && players->contains(uid);
}

void applyGameNode(GameNodeState& state, const json& node, GameNodeReactions& reactions) {
  if (!node.is_object()) return;
  const bool first = state.firstRead;
  takeTurn(state, node, reactions, first);
  takeTimestamp(state, node, reactions, first);

  const json* fresh = mapAt(node, "players");
  if (!first) {
    // The walk runs against the previous copy, which the reactions may count.
    OnlineRooms_mapDiference_key(fresh, &state.players, [&](const std::string& uid) {
      state.var_change = uid;
      reactions.gameSignal(game_signal::kPlayerLeft);
    });
  }
  // A node without players leaves an empty object, so the next comparison still has a map to walk.
  state.players = fresh ? *fresh : json::object();
  reactions.gameSignal(game_signal::kPlayersRefreshed);

  askOfTheRoomService(state, reactions);

  const auto chat = node.find("chat");
  // Without a "chat" key the reaction is not called at all, rather than called with an empty list.
  if (chat != node.end()) {
    json messages;
    OnlineRooms_listCopy_withMaps(messages, *chat);
    reactions.gameChat(messages);
  }
}

}  // namespace qv::game
