/*
 * Turns a JSON document into a match state in steps, each returning a message for the first
 * problem it meets, or nothing. Players are read first because the turn, the hands and the last
 * move refer to them, and the rules come before the board record, which is read under them. Tiles
 * are compared across hands and board once both are filled in. The checkers run the same reader
 * and keep only its message.
 */
#include "game/rules/document_reader.h"

#include <bit>

#include "game/rules/board_json.h"
#include "game/rules/deal.h"
#include "game/rules/json_text.h"

namespace qv::rules {

namespace {

using Problem = std::optional<std::string>;

Problem readOrder(const nlohmann::json& doc, MatchState& state) {
  const auto* order = Json_member(doc, "order");
  if (!order || !order->is_array()) return "\"order\" is missing or not a list";
  if (order->size() < kMinSeats || order->size() > kMaxSeats) return "\"order\" must name 2 to 4 players";
  state.seatCount = static_cast<int>(order->size());
  for (int i = 0; i < state.seatCount; ++i) {
    const auto& id = (*order)[i];
    if (!id.is_string() || id.get_ref<const std::string&>().empty()) return "a player id in \"order\" is not a non-empty text";
    const auto& text = id.get_ref<const std::string&>();
    if (text.size() > kMaxPlayerIdBytes) return "a player id in \"order\" is longer than " + std::to_string(kMaxPlayerIdBytes) + " bytes";
    if (Dominoes_isReservedId(text)) return "player id " + Text_quoted(text) + " is a reserved key of \"data\"";
    // The lookup comes before the id is stored below; the other way round, each id would find
    // itself and count as a repeat.
    if (state.seatOf(text) >= 0) return "player " + Text_quoted(text) + " appears twice in \"order\"";
    state.seats[i].uid = text;
  }
  return std::nullopt;
}

Problem readRules(const nlohmann::json& doc, MatchState& state) {
  const auto* init = Json_member(doc, "matchInitData");
  const auto* rules = init ? Json_member(*init, "rules") : nullptr;
  if (!rules) return "\"matchInitData\" / \"rules\" is missing";
  // The range 0 to 2 is checked before the cast below, so no other number becomes a Rules value.
  const auto number = Json_wholeNumber(*rules, 0, 2);
  if (!number) return "\"rules\" is not 0, 1 or 2";
  MatchState_setRules(state, static_cast<Rules>(*number));
  return std::nullopt;
}

Problem readTurn(const nlohmann::json& doc, MatchState& state) {
  const auto* turn = Json_member(doc, "playerTurn");
  if (!turn || !turn->is_string()) return "\"playerTurn\" is missing or not a text";
  // An unknown id gives a negative seat, which must be refused before anything uses it as an
  // index.
  state.playerTurn = state.seatOf(turn->get_ref<const std::string&>());
  if (state.playerTurn < 0) return "\"playerTurn\" " + Text_quoted(turn->get_ref<const std::string&>()) + " is not one of \"order\"";
  return std::nullopt;
}

Problem readPoints(const nlohmann::json& value, const std::string& what, int& out) {
  const auto points = Json_wholeNumber(value, 0, kMaxPoints);
  // The range test comes first, so the remainder is taken only of a number that exists. 0 passes,
  // 7 and -5 do not.
  if (!points || *points % 5 != 0) return what + " are not a multiple of five from 0 to " + std::to_string(kMaxPoints);
  out = static_cast<int>(*points);
  return std::nullopt;
}

Problem readHand(const nlohmann::json* hand, Seat& seat) {
  // A null hand counts as a missing one, and the seat keeps the empty list it started with.
  if (!hand || hand->is_null()) return std::nullopt;
  if (!hand->is_array()) return "the hand of " + Text_quoted(seat.uid) + " is not a list";
  if (hand->size() > static_cast<std::size_t>(kTileCount)) return "the hand of " + Text_quoted(seat.uid) + " holds more tiles than the set";
  for (const auto& tile : *hand) {
    if (!tile.is_string()) return "the hand of " + Text_quoted(seat.uid) + " holds a value that is not a tile text";
    const auto& text = tile.get_ref<const std::string&>();
    if (auto problem = Tile_textProblem(text)) return "in the hand of " + Text_quoted(seat.uid) + ": " + *problem;
    // The text check above has to pass before fromText is dereferenced. A refused push_back is
    // reported as a repeated tile, so its result must not be ignored.
    if (!seat.hand.push_back(*Tile::fromText(text))) return "tile " + Text_quoted(text) + " appears twice in the hand of " + Text_quoted(seat.uid);
  }
  return std::nullopt;
}

Problem readSeats(const nlohmann::json& data, MatchState& state) {
  for (Seat& seat : state.players()) {
    const auto* entry = Json_member(data, seat.uid.c_str());
    if (!entry || !entry->is_object()) return "player " + Text_quoted(seat.uid) + " has no entry in \"data\"";
    if (auto problem = readHand(Json_member(*entry, "hand"), seat)) return problem;
    const auto* points = Json_member(*entry, "points");
    if (!points) return "player " + Text_quoted(seat.uid) + " has no \"points\"";
    if (auto problem = readPoints(*points, "the points of " + Text_quoted(seat.uid), seat.points)) return problem;
  }
  return std::nullopt;
}

// No tile twice across the hands and the board; hands and board hold as many tiles as a deal can.
Problem checkTileCounts(const MatchState& state) {
  // Starts from the board's tiles and adds each hand only after comparing it, so a clash is
  // reported for the later holder: a tile held by both the first and second player is blamed on
  // the second.
  std::uint32_t seen = state.match.tiles;
  int total = Board_tileCount(state.match);
  for (const Seat& seat : state.players()) {
    if ((seen & seat.hand.mask()) != 0) {
      // The lowest shared bit picks the tile to name when several clash. The test above ensures
      // that at least one bit is set.
      const Tile twice = Tile::fromIndex(std::countr_zero(seen & seat.hand.mask()));
      return "tile " + Text_quoted(twice.text()) + " is in the hand of " + Text_quoted(seat.uid) + " and elsewhere too";
    }
    seen |= seat.hand.mask();
    total += seat.hand.size();
  }
  const int n = state.validSeatCount();
  const int dealt = n * Dominoes_handSize(n);
  // With a boneyard one player may have drawn every tile left over from the deal. For two players
  // with 7 tiles each, 14 of 28 are dealt, so the limit is 7 + 28 - 14 = 21. Without a boneyard a
  // hand cannot outgrow its deal.
  const int largestHand = state.boneyard ? Dominoes_handSize(n) + kTileCount - dealt : Dominoes_handSize(n);
  // Runs before the total is judged, so an oversized hand gets this more exact message even when
  // the total is wrong too.
  for (const Seat& seat : state.players()) {
    if (seat.hand.size() > largestHand) {
      return "the hand of " + Text_quoted(seat.uid) + " holds " + std::to_string(seat.hand.size()) + " tiles; at most " +
             std::to_string(largestHand) + " are possible";
    }
  }
  // Playing moves a tile from hand to board and leaves the total alone; drawing adds to it. So the
  // total equals the deal without a boneyard, and can only be equal or larger with one.
  const bool fits = state.boneyard ? total >= dealt : total == dealt;
  if (!fits) {
    return "hands and board hold " + std::to_string(total) + " tiles; a deal of " + std::to_string(n) + " players gives " +
           std::to_string(dealt) + (state.boneyard ? " or more" : "");
  }
  return std::nullopt;
}

Problem readLastMove(const nlohmann::json* move, const MatchState& state, std::optional<LastMove>& out) {
  if (!move || move->is_null()) return std::nullopt;
  if (!move->is_object()) return "\"lastMove\" is not an object";
  LastMove last;
  const auto* uid = Json_member(*move, "player_uid");
  if (!uid || !uid->is_string() || state.seatOf(uid->get_ref<const std::string&>()) < 0) {
    return "\"lastMove\" / \"player_uid\" is not one of \"order\"";
  }
  last.player_uid = uid->get_ref<const std::string&>();
  const auto* tile = Json_member(*move, "dominoe");
  if (!tile || !tile->is_string()) return "\"lastMove\" / \"dominoe\" is missing or not a text";
  const auto& text = tile->get_ref<const std::string&>();
  // An empty text is a pass and leaves the tile unset; any other text must name a tile.
  if (!text.empty()) {
    if (auto problem = Tile_textProblem(text)) return "\"lastMove\" / \"dominoe\": " + *problem;
    last.dominoe = Tile::fromText(text);
  }
  const auto* draw = Json_member(*move, "draw");
  const auto drawn = draw ? Json_wholeNumber(*draw, 0, kTileCount) : std::nullopt;
  if (!drawn) return "\"lastMove\" / \"draw\" is not a whole number from 0 to 28";
  last.draw = static_cast<int>(*drawn);
  const auto* points = Json_member(*move, "points");
  if (!points) return "\"lastMove\" has no \"points\"";
  if (auto problem = readPoints(*points, "\"lastMove\" / \"points\"", last.points)) return problem;
  // The result is stored only after every field has passed, so a refused last move leaves the
  // output untouched.
  out = std::move(last);
  return std::nullopt;
}

Problem readDocument(const nlohmann::json& doc, ReadDocument& out) {
  if (!doc.is_object()) return "the document is not a JSON object";
  MatchState& state = out.state;
  if (auto problem = readOrder(doc, state)) return problem;
  if (auto problem = readRules(doc, state)) return problem;
  if (auto problem = readTurn(doc, state)) return problem;
  const auto* data = Json_member(doc, "data");
  if (!data || !data->is_object()) return "\"data\" is missing or not an object";
  if (auto problem = readSeats(*data, state)) return problem;
  // Without a record the state keeps the board it was created with.
  if (const auto* record = Json_member(*data, "match")) {
    auto board = Board_fromJson(*record, state.rules);
    if (!board) return board.error();
    state.match = board.value();
  }
  // Needs both the hands and the board, so it must stay after the two steps that fill them.
  if (auto problem = checkTileCounts(state)) return problem;
  return readLastMove(Json_member(*data, "lastMove"), state, out.lastMove);
}

}  // namespace

Result<ReadDocument> Dominoes_readDocument(const nlohmann::json& document) {
  ReadDocument read;
  // A partly filled state is dropped together with the failure; the caller gets either a complete
  // result or the message.
  if (auto problem = readDocument(document, read)) return Error{*problem};
  return read;
}

std::optional<std::string> Dominoes_checkDocument(const nlohmann::json& document) {
  auto read = Dominoes_readDocument(document);
  if (!read) return read.error();
  return std::nullopt;
}

std::optional<std::string> Dominoes_checkDocument(std::string_view text) {
  auto parsed = Json_parse(text);
  if (!parsed) return parsed.error();
  return Dominoes_checkDocument(parsed.value());
}

}  // namespace qv::rules
