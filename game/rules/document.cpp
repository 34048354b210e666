/*
 * Builds the JSON form of a match. The deal document and the current-state document both take the
 * turn, hands and points from one helper, so they agree on those keys. The init functions turn
 * player ids into a dealt state, then a document, then text, and hand a failed deal on as an
 * error.
 */
#include "game/rules/document.h"

#include "game/rules/board_json.h"
#include "game/rules/deal.h"
#include "game/rules/fives.h"
#include "game/rules/json_text.h"

namespace qv::rules {

namespace {

nlohmann::json handJson(const TileList& hand) {
  nlohmann::json tiles = nlohmann::json::array();
  for (Tile t : hand) tiles.push_back(t.text());
  return tiles;
}

// The keys that change with every move.
void writeDynamicKeys(nlohmann::json& doc, const MatchState& state) {
  doc["playerTurn"] = std::string(state.playerTurnId());
  nlohmann::json& data = doc["data"];
  // A missing or null "data" becomes an object here; an existing one keeps the keys that are not
  // written below.
  if (!data.is_object()) data = nlohmann::json::object();
  for (const Seat& seat : state.players()) {
    nlohmann::json& entry = data[seat.uid];
    if (!entry.is_object()) entry = nlohmann::json::object();
    entry["hand"] = handJson(seat.hand);
    entry["points"] = seat.points;
  }
}

}  // namespace

nlohmann::json Dominoes_dealDocument(const MatchState& state) {
  nlohmann::json doc = nlohmann::json::object();
  nlohmann::json order = nlohmann::json::array();
  for (const Seat& seat : state.players()) order.push_back(seat.uid);
  doc["order"] = std::move(order);
  doc["matchInitData"] = {{"rules", Rules_number(state.rules)}};
  writeDynamicKeys(doc, state);
  return doc;
}

nlohmann::json Dominoe_getGame(const MatchState& state) {
  const bool haveTemplate = state.startDocument && state.startDocument->is_object();
  // The start document is copied, so the state's own stays as it was. Without one, the deal
  // document already holds the dynamic keys and writing them again changes nothing.
  nlohmann::json doc = haveTemplate ? *state.startDocument : Dominoes_dealDocument(state);
  writeDynamicKeys(doc, state);
  doc["data"]["match"] = Board_toJson(state.match);
  return doc;
}

void Dominoe_inject_lastMove(nlohmann::json& document, std::string_view uid, std::optional<Tile> tile, int points, int draw) {
  if (!document.is_object()) document = nlohmann::json::object();
  nlohmann::json& data = document["data"];
  if (!data.is_object()) data = nlohmann::json::object();
  // No tile is written as an empty text, which the reader takes as a pass.
  data["lastMove"] = {
      {"player_uid", std::string(uid)},
      {"dominoe", tile ? tile->text() : std::string()},
      {"points", points},
      {"draw", draw},
  };
}

Result<std::string> Dominoes_init(Rules rules, std::span<const std::string> ids, RandomSource& random) {
  auto state = Dominoes_deal(rules, ids, random);
  if (!state) return Error{state.error()};
  return Json_text(Dominoes_dealDocument(state.value()));
}

Result<std::string> Dominoes_vsCPU_init(Rules rules, std::string_view localId, std::array<bool, 3> cpuSeats,
                                        RandomSource& random) {
  static const char* const kCpuIds[3] = {"CPU_1", "CPU_2", "CPU_3"};
  std::vector<std::string> ids{std::string(localId)};
  // Seats close up over unset flags: {false, true, false} gives the local player and then "CPU_2"
  // as the second id.
  for (int i = 0; i < 3; ++i) {
    if (cpuSeats[i]) ids.emplace_back(kCpuIds[i]);
  }
  return Dominoes_init(rules, ids, random);
}

nlohmann::json Dominoes_Fives_newRound(const MatchState& state, int roundWinner, RandomSource& random) {
  return Dominoes_dealDocument(Dominoes_Fives_newRoundState(state, roundWinner, random));
}

}  // namespace qv::rules
