/*
 * Keeps the local player's hand on screen as tile entities laid out by one list scaler, whose
 * reference lives in a service of the current Game and is shared by the functions here. Building,
 * appending, taking and relayout work through that reference. Dimming, lighting and removal walk
 * the world's hand tiles instead, so they also reach a tile already taken out of the strip's list.
 */
#include "game/table/dominoes_hand.h"

#include "engine/core/game.h"
#include "game/table/dominoe_hand.h"
#include "game/table/table_match.h"
#include "game/table/table_pictures.h"
#include "game/ui/list_scaler.h"

namespace qv::game {

namespace {

constexpr double kStripAboveBottom = 250;
constexpr double kSeparation = 10;
constexpr int kCentred = 1;

struct HandStrip {
  Ref<ListScaler> strip;
};

// Returns the slot itself, so assigning through it replaces the strip for later calls.
Ref<ListScaler>& held() { return Game::current().service<HandStrip>().strip; }

Ref<Dominoe_hand> makeTile(rules::Tile tile) {
  Game& game = Game::current();
  Ref<Dominoe_hand> t = game.create<Dominoe_hand>(0, 0);
  t->dominoe = tile;
  if (TableMatch* match = TableMatch_get()) t->myUid = match->tableLocalUid();
  return t;
}

template <class F>
void eachHandTile(F&& f) {
  Game::current().world().each<Dominoe_hand>(f);
}

}  // namespace

void Dominoes_hand(const rules::TileList& hand) {
  // An existing strip wins even if `hand` differs, so a new hand needs Dominoes_hand_remove first.
  if (held()) return;
  Game& game = Game::current();
  const Canvas& canvas = game.canvas();
  std::vector<Ref<Entity>> tiles;
  tiles.reserve(rules::kTileCount);
  for (rules::Tile t : hand) tiles.push_back(makeTile(t));
  const SpriteInfo* white = canvas.spriteInfo(canvas.findSprite(table_pictures::kTileWhite));
  // The tiles stand turned by 90 degrees, which makes the sprite's height their extent along the
  // row.
  const double step = white ? white->height : 100;
  held() = ListScaler_create(canvas.guiWidth() / 2, canvas.guiHeight() - kStripAboveBottom, "H", canvas.guiWidth(),
                             step, kSeparation, kCentred, Dominoe::kScale, std::move(tiles));
}

void Dominoes_hand_relayout() {
  ListScaler* strip = held().get();
  if (!strip) return;
  const Canvas& canvas = Game::current().canvas();
  strip->x = canvas.guiWidth() / 2;
  strip->y = canvas.guiHeight() - kStripAboveBottom;
  strip->long_ = canvas.guiWidth();
  ListScaler_set(*strip);
  eachHandTile([](Dominoe_hand& t) {
    // Has to follow ListScaler_set, since it takes the y of the new slot as the drag's starting
    // height.
    if (t.pressed) t.press_y = t.y;
  });
}

void Dominoes_hand_remove() {
  if (ListScaler* strip = held().get()) strip->destroy();
  // Emptied here so that the next Dominoes_hand call builds a new strip.
  held() = {};
  eachHandTile([](Dominoe_hand& t) { t.destroy(); });
}

Ref<ListScaler> Dominoes_hand_strip() { return held(); }

void Dominoes_hand_dimAll() {
  eachHandTile([](Dominoe_hand& t) { t.alpha = Dominoe_hand::kDimmed; });
}

void Dominoes_hand_showPlayable(const rules::TileList& playable) {
  eachHandTile([&](Dominoe_hand& t) {
    t.alpha = playable.contains(t.dominoe) ? Dominoe_hand::kPlayable : Dominoe_hand::kDimmed;
  });
}

Ref<Dominoe_hand> Dominoes_hand_append(rules::Tile tile) {
  Ref<Dominoe_hand> t = makeTile(tile);
  t->xscale = t->yscale = 0;
  if (ListScaler* strip = held().get()) {
    strip->list.push_back(t);
    ListScaler_refresh(*strip);
  }
  return t;
}

void Dominoes_hand_take(Dominoe_hand& tile) {
  ListScaler* strip = held().get();
  if (!strip) return;
  // Matches the entity, not its pips, and only unlists it: destroying the tile is left to the
  // caller.
  std::erase_if(strip->list, [&](const Ref<Entity>& e) { return e.get() == &tile; });
  // The gap closes at once: a sliding strip under the tile just played reads as a second move.
  ListScaler_set(*strip);
}

}  // namespace qv::game
