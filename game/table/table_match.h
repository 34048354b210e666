#pragma once
// The match as the table's entities see it. The match controller lays the table out and creates
// its entities, so it sits above the table; the table reads the match and turns taps and drops
// into requests through this view alone, which the controller implements.

#include <string>

#include "engine/gfx/canvas.h"
#include "game/rules/match_state.h"
#include "game/rules/moves.h"
#include "game/rules/random.h"
#include "game/rules/tile.h"

namespace qv::game {

class TableMatch {
 public:
  virtual ~TableMatch() = default;

  // The live match: board record, flags, seats with their hands, the turn.
  virtual const rules::MatchState& tableState() const = 0;
  // The local player's id ("" until signed in).
  virtual const std::string& tableLocalUid() const = 0;
  // The rules' random numbers (the boneyard's order).
  virtual rules::RandomSource& tableRandom() = 0;
  // A seat's move (a tile at a line key, or a pass); false when refused.
  virtual bool tableMove(const rules::Move& move) = 0;
  // The local player drew this tile from the boneyard; false when it cannot be drawn.
  virtual bool tableDraw(rules::Tile tile) = 0;
  // The part of the GUI layer the chain is shown in: below the seats, above the hand strip.
  virtual qv::Rect tableArea() const = 0;
  // The GUI y just below the seat pictures.
  virtual double tableSeatsBottom() const = 0;
};

// The match of the current screen, none when there is none. Valid for the call that asked: an
// entity looks it up again in a later frame rather than keeping it.
TableMatch* TableMatch_get();

}  // namespace qv::game
