#pragma once
// A legal All Fives board that holds all 28 tiles, for benchmarks and layout tests.

#include "game/rules/board.h"

namespace qv::sim {

// Spinner "00" with three arms that together run an Euler circuit of the other pips (every
// non-double tile once), each double laid where its pip is first reached.
rules::Board SelfPlay_fullBoard();

}  // namespace qv::sim
