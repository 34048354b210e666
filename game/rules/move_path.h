#pragma once
// The one path of every change to a match: a move becomes the next document (Dominoes_Move), and a
// document, from this client, another player or a saved file, becomes the next state (Dominoes_recv).
//
// The match controller owns a MatchState and, for a move:
//   auto next = Dominoes_Move(state, move);       // refused moves come back as an error
//   save / send next->document; auto got = Dominoes_recv(state, next->document);
//   state = got->state; then act on got->end (pop-ups, or signal the seat of the turn).

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "game/rules/document_reader.h"
#include "game/rules/hand_end.h"
#include "game/rules/match_state.h"
#include "game/rules/moves.h"
#include "game/rules/result.h"

namespace qv::rules {

struct Received {
  // Re-rooted record, boneyardDraw 0, the first start document kept.
  MatchState state;
  // The record was empty: a new deal or round, so the hand strip is rebuilt.
  bool newDeal = false;
  std::optional<LastMove> lastMove;
  EndCheck end;
};

// Applies a document to the match: reads and checks it (a refused document leaves the caller's state
// as it was), keeps the start document of the match (this document when the match has none yet),
// re-roots the record and checks the end of the hand.
Result<Received> Dominoes_recv(const MatchState& current, const nlohmann::json& document);
Result<Received> Dominoes_recv(const MatchState& current, std::string_view documentText);

// What receiving does once the document is read: re-root the record (Board_reroot), reset
// boneyardDraw, check the end. A received state is settled, so whoever reads it (the layout, the
// seats) finds the record already re-rooted.
EndCheck Dominoes_settle(MatchState& state);

struct MoveDocument {
  nlohmann::json document;  // the next document, with "lastMove"
  int points = 0;           // what the move scored
};

// Applies the move to a copy of the state and builds the next document from it.
Result<MoveDocument> Dominoes_Move(const MatchState& state, const Move& move);

// A move given as texts, read against the match: tile "" (with key "") is a pass; on the empty board
// the key is ignored. Only the texts are checked here; whether the move may be made is Dominoes_Move's.
Result<Move> Dominoes_readMove(const MatchState& state, std::string_view tile, std::string_view uid, std::string_view key);
// Dominoes_readMove, then Dominoes_Move.
Result<MoveDocument> Dominoes_Move(const MatchState& state, std::string_view tile, std::string_view uid, std::string_view key);

}  // namespace qv::rules
