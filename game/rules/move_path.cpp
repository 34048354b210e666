/*
 * Chains the steps that lead from a move to a document and from a document to a state. The text
 * overloads parse their input and hand the result to the typed ones, and an error at one step ends
 * the chain and goes back to the caller. The caller's state is read but not changed: a move works
 * on a copy and receipt fills a fresh state, so nothing counts until the caller stores the result.
 */
#include "game/rules/move_path.h"

#include <memory>

#include "game/rules/document.h"
#include "game/rules/json_text.h"

namespace qv::rules {

EndCheck Dominoes_settle(MatchState& state) {
  Board_reroot(state.match);
  state.boneyardDraw = 0;
  return Dominoes_endCheck(state);
}

Result<Received> Dominoes_recv(const MatchState& current, const nlohmann::json& document) {
  auto read = Dominoes_readDocument(document);
  if (!read) return Error{read.error()};
  Received got;
  got.state = std::move(read->state);
  got.state.startDocument = current.startDocument ? current.startDocument : std::make_shared<const nlohmann::json>(document);
  // Read before settling, while the record is still as the document gave it.
  got.newDeal = got.state.match.empty();
  got.lastMove = std::move(read->lastMove);
  got.end = Dominoes_settle(got.state);
  return got;
}

Result<Received> Dominoes_recv(const MatchState& current, std::string_view documentText) {
  auto parsed = Json_parse(documentText);
  if (!parsed) return Error{parsed.error()};
  return Dominoes_recv(current, parsed.value());
}

Result<MoveDocument> Dominoes_Move(const MatchState& state, const Move& move) {
  if (const auto refusal = Dominoes_moveRefusal(state, move)) return Error{std::string(*refusal)};
  MatchState next = state;
  const AppliedMove applied = Dominoes_applyMove(next, move);
  MoveDocument out;
  out.points = applied.points;
  out.document = Dominoe_getGame(next);
  // The draw count is the one gathered since the last receipt: applying a move leaves it alone and
  // Dominoes_settle resets it, so two draws and then a pass give "draw" 2.
  Dominoe_inject_lastMove(out.document, state.seats[move.seat].uid, move.tile, applied.points, state.boneyardDraw);
  return out;
}

Result<Move> Dominoes_readMove(const MatchState& state, std::string_view tile, std::string_view uid, std::string_view key) {
  const int seat = state.seatOf(uid);
  if (seat < 0) return Error{"the move names no seat of the match"};
  if (tile.empty()) return Move::pass(seat);
  const auto t = Tile::fromText(tile);
  if (!t) return Error{"the move's tile is not a tile"};
  const auto k = LineKey_fromText(key);
  // On the empty board an unreadable key is let through, and the next line turns it into L.
  if (!k && !state.match.empty()) return Error{"the move's line key is not \"L\", \"R\", \"U\" or \"D\""};
  return Move::play(seat, *t, k.value_or(LineKey::L));
}

Result<MoveDocument> Dominoes_Move(const MatchState& state, std::string_view tile, std::string_view uid, std::string_view key) {
  auto move = Dominoes_readMove(state, tile, uid, key);
  if (!move) return Error{move.error()};
  return Dominoes_Move(state, move.value());
}

}  // namespace qv::rules
