/*
 * Turns the match's board record into entities. The record is laid out as plain values, entities
 * are created, kept or destroyed to match the laid tiles, and then the values and the owner and
 * child links are copied across. Layout and entity table live in one per-game service, the table
 * indexed by tile and the layout by position in the chain. A tap's swing changes the stored layout
 * and copies it over again.
 */
#include "game/table/board_tiles.h"

#include "engine/core/game.h"
#include "game/table/dominoe_boneyard.h"
#include "game/table/dominoe_game.h"
#include "game/table/dominoe_start_pod.h"
#include "game/table/dominoes_camera.h"

namespace qv::game {

namespace {

Dominoes_tableBoard& tableBoard() { return Game::current().service<Dominoes_tableBoard>(); }

// The layout's values onto the entity: where it lies, how it is turned and what it marks.
void mirror(Dominoe_game& e, const table::BoardTile& t, int index) {
  e.dominoe = t.dominoe;
  e.x = t.x;
  e.y = t.y;
  e.angle = t.angle;
  e.pips = t.pips;
  e.distances = t.distances;
  e.dir = t.dir;
  e.line_key = t.line_key;
  e.endpoint = t.endpoint;
  e.origin = t.origin;
  e.spinner = t.spinner;
  e.layoutIndex = index;
  // The box is worked out from the angle, so this has to follow the copy of it.
  e.fitBoxToAngle();
}

// Goes from layout index to tile to entity, since the entity table is keyed by tile. An index of
// -1 (no neighbour) or one past the laid count gives an empty reference.
Ref<Dominoe_game> entityAt(const Dominoes_tableBoard& board, int layoutIndex) {
  if (layoutIndex < 0 || layoutIndex >= board.layout.count) return {};
  return board.tiles[board.layout.tiles[layoutIndex].dominoe.index()];
}

// Every entity follows its tile of the layout, the links included.
void mirrorAll(Dominoes_tableBoard& board) {
  // Links are looked up in the entity table, so the entities for the whole layout must exist
  // before this loop; a tile may then come before its owner in the list.
  for (int i = 0; i < board.layout.count; ++i) {
    const table::BoardTile& t = board.layout.tiles[i];
    Dominoe_game* e = board.tiles[t.dominoe.index()].get();
    if (!e) continue;
    mirror(*e, t, i);
    e->owner = entityAt(board, t.owner);
    e->child = entityAt(board, t.child);
  }
}

void removeStartMarker() { Game::current().world().destroyAll<Dominoe_startPod>(); }

void placeStartMarker(const table::LayoutArea& area) {
  Game& game = Game::current();
  if (Ref<Dominoe_startPod> pod = game.world().find<Dominoe_startPod>()) {
    pod->x = area.centreX;
    pod->y = area.centreY;
    return;
  }
  game.create<Dominoe_startPod>(area.centreX, area.centreY);
}

// Entities for the tiles of the layout: reused where the tile is on the table already, new ones
// fading in; the others go.
void keepInStep(Dominoes_tableBoard& board) {
  // One bit per tile index: tile 5 on the table sets bit 5, so the loop below can test each tile
  // of the set without searching the layout.
  std::uint32_t laid = 0;
  for (int i = 0; i < board.layout.count; ++i) laid |= board.layout.tiles[i].dominoe.bit();
  for (int tile = 0; tile < rules::kTileCount; ++tile) {
    Ref<Dominoe_game>& held = board.tiles[tile];
    const bool onTable = (laid & (std::uint32_t{1} << tile)) != 0;
    if (!onTable) {
      if (held) held->destroy();
      // Emptied along with the destroy, so a later layout that has this tile again creates a new
      // entity.
      held = {};
    } else if (!held) {
      // The place is provisional: mirrorAll at the end of this function moves it to its tile's
      // position.
      held = Game::current().create<Dominoe_game>(0, 0);
      held->dominoe = rules::Tile::fromIndex(tile);
      held->alpha = 0;
    }
  }
  // Board tiles made elsewhere (a previous screen's leftovers) are not the table's.
  Game::current().world().each<Dominoe_game>([&](Dominoe_game& e) {
    // Compares identity, not just the tile, so a second entity showing a laid tile goes too.
    if (!(board.tiles[e.dominoe.index()] == e.refAs<Dominoe_game>())) e.destroy();
  });
  mirrorAll(board);
}

}  // namespace

Dominoes_laidTiles Dominoes_layTiles(const rules::MatchState& state, const table::LayoutArea& area) {
  Game::current().world().each<Dominoe_Boneyard>([](Dominoe_Boneyard& panel) { panel.exit_ = true; });
  return Dominoes_relayTiles(state, area);
}

Dominoes_laidTiles Dominoes_relayTiles(const rules::MatchState& state, const table::LayoutArea& area) {
  Dominoes_tableBoard& board = tableBoard();
  // The stored layout is replaced whole, which is what drops swings made by taps.
  board.layout = table::Dominoes_toGame(state, area);
  keepInStep(board);
  if (board.layout.startMarker) {
    placeStartMarker(area);
  } else {
    removeStartMarker();
  }
  if (board.layout.swings > 0) Dominoes_camera_fit();
  Dominoes_laidTiles out;
  out.origin_ins = entityAt(board, board.layout.origin_ins);
  out.spinner_ins = entityAt(board, board.layout.spinner_ins);
  return out;
}

void Dominoes_children_girate(Dominoe_game& tile) {
  Dominoes_tableBoard& board = tableBoard();
  // Only the entity held for its tile has a layoutIndex that belongs to the current layout; a
  // leftover's index could swing the wrong part of the chain.
  if (!(board.tiles[tile.dominoe.index()] == tile.refAs<Dominoe_game>())) return;
  table::Dominoes_children_girate(board.layout, tile.layoutIndex);
  mirrorAll(board);
  Dominoes_camera_fit();
}

Ref<Dominoe_game> Dominoes_boardTileOf(rules::Tile tile) { return tableBoard().tiles[tile.index()]; }

}  // namespace qv::game
