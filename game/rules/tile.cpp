/*
 * Converts between tiles and their two-character texts and lists the full set; a text that is no
 * tile gives an empty result or -1, not a clamped tile.
 */
#include "game/rules/tile.h"

namespace qv::rules {

std::optional<Pip> Pip_fromChar(char c) {
  if (c < '0' || c > '6') return std::nullopt;
  return static_cast<Pip>(c - '0');
}

std::optional<Tile> Tile::fromText(std::string_view text) {
  if (text.size() != 2) return std::nullopt;
  const auto a = Pip_fromChar(text[0]);
  const auto b = Pip_fromChar(text[1]);
  // fromPips would accept either order, so "53" has to be refused here to leave each tile exactly
  // one text.
  if (!a || !b || *a > *b) return std::nullopt;
  return fromPips(*a, *b);
}

std::string Tile::text() const { return std::string{Pip_toChar(lo()), Pip_toChar(hi())}; }

std::array<Tile, kTileCount> Dominoes_list_full() {
  std::array<Tile, kTileCount> all{};
  for (int i = 0; i < kTileCount; ++i) all[i] = Tile::fromIndex(i);
  return all;
}

int Dominoe_getImageIndex(std::string_view text) {
  const auto t = Tile::fromText(text);
  return t ? t->index() : -1;
}

}  // namespace qv::rules
