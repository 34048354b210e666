#pragma once
// The local player's hand strip along the bottom of the table screen: one list scaler owning the
// hand tiles, in hand order, with tiles drawn from the boneyard appended.

#include "engine/core/ref.h"
#include "game/rules/tile_list.h"

namespace qv::game {

class Dominoe_hand;
class ListScaler;

// Builds the strip from the hand unless one exists.
void Dominoes_hand(const rules::TileList& hand);
// Places the strip along the bottom of the GUI layer as it is now (a new size), its tiles at once;
// a tile held in a drag stays held, as if picked up from its new slot.
void Dominoes_hand_relayout();
// Removes the strip and its tiles (a new deal or round rebuilds it).
void Dominoes_hand_remove();
// The strip, none when there is none.
qv::Ref<ListScaler> Dominoes_hand_strip();

// Every hand tile dimmed (the start of a turn, any move).
void Dominoes_hand_dimAll();
// Dims every tile, then lights those in `playable`.
void Dominoes_hand_showPlayable(const rules::TileList& playable);
// A tile drawn from the boneyard joins the end of the strip at scale 0 and grows into its slot.
qv::Ref<Dominoe_hand> Dominoes_hand_append(rules::Tile tile);
// Takes a played tile out of the strip; the others slide together.
void Dominoes_hand_take(Dominoe_hand& tile);

}  // namespace qv::game
