#pragma once
// The chain on the table as entities: the board tile entities follow the pure layout of the
// controller's board record, tile for tile.

#include <array>

#include "engine/core/ref.h"
#include "game/rules/board.h"
#include "game/rules/match_state.h"
#include "game/table/board_layout.h"

namespace qv::game {

class Dominoe_game;

// Per game: the laid-out board the entities mirror and the entity of each of its tiles.
struct Dominoes_tableBoard {
  table::LaidOutBoard layout;
  std::array<qv::Ref<Dominoe_game>, rules::kTileCount> tiles{};
};

// What a layout gives back: the entities of the origin and the spinner (none without one).
struct Dominoes_laidTiles {
  qv::Ref<Dominoe_game> origin_ins;
  qv::Ref<Dominoe_game> spinner_ins;
};

// Brings the table's entities in step with the layout of the match's board record: board tile
// entities where the layout puts tiles, reused for tiles that stay and faded in for new ones, and
// removed for tiles no longer laid; the start marker while the record is empty. Sends the boneyard
// panel away. The match state is read, never written.
Dominoes_laidTiles Dominoes_layTiles(const rules::MatchState& state, const table::LayoutArea& area);
// The same board laid out anew for another table area (the window changed its proportions): the
// tiles move at once and nothing else of the turn changes, the boneyard panel stays open.
Dominoes_laidTiles Dominoes_relayTiles(const rules::MatchState& state, const table::LayoutArea& area);

// Swings everything attached beyond the tile by a quarter turn counterclockwise (a tap on the
// tile), then asks the camera to refit. Lasts until the next layout.
void Dominoes_children_girate(Dominoe_game& tile);

// The board tile entity of a tile, none when it is not on the table.
qv::Ref<Dominoe_game> Dominoes_boardTileOf(rules::Tile tile);

}  // namespace qv::game
