#pragma once

#include "game/rules/document_reader.h"

namespace qv::game {

class Dominoes_controller;

// The signs of the last move at the seat that made it: a "+1" per tile drawn, 10 frames apart,
// then "-1" for a tile played (whose board tile is shown big and shrinks into place), the pass
// sign for a pass, and the points under All Fives.
void Dominoes_lastMove(const Dominoes_controller& controller, const rules::LastMove& lastMove);

}  // namespace qv::game
