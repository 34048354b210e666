#pragma once
// An ordered list of distinct tiles (a hand, a list of playable tiles, a boneyard),
// held inline with a mask of its members so that the play loop never allocates.

#include <array>
#include <cstdint>

#include "game/rules/tile.h"

namespace qv::rules {

class TileList {
 public:
  TileList() = default;
  TileList(std::initializer_list<Tile> tiles) {
    for (Tile t : tiles) push_back(t);
  }

  // Appends a tile not in the list yet; false (and no change) for a tile already in it.
  bool push_back(Tile t) {
    if (contains(t) || count_ >= kTileCount) return false;
    places_.tiles[count_++] = t;
    mask_ |= t.bit();
    return true;
  }
  // Removes the tile, keeping the order of the others; false when it is not in the list.
  bool remove(Tile t) {
    if (!contains(t)) return false;
    // One pass with a fixed count: from the tile on, each place takes the next one's tile. Where the
    // tile lies is random, and a loop that stopped there would be mispredicted nearly every time.
    bool after = false;
    for (int i = 0; i + 1 < count_; ++i) {
      after = after || places_.tiles[i] == t;
      places_.tiles[i] = after ? places_.tiles[i + 1] : places_.tiles[i];
    }
    --count_;
    mask_ &= ~t.bit();
    return true;
  }
  void clear() {
    count_ = 0;
    mask_ = 0;
  }

  bool contains(Tile t) const { return (mask_ & t.bit()) != 0; }
  // The first tile of the list, in list order, among `tiles` (one bit per tile); the first of the list
  // when none is (an empty list: tile "00").
  Tile firstOf(std::uint32_t tiles) const {
    int first = 0;
    for (int i = count_ - 1; i >= 0; --i) first = ((tiles >> places_.tiles[i].index()) & 1) != 0 ? i : first;
    return count_ > 0 ? places_.tiles[first] : Tile{};
  }
  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  Tile operator[](int i) const { return places_.tiles[i]; }
  std::uint32_t mask() const { return mask_; }
  const Tile* begin() const { return places_.tiles.data(); }
  const Tile* end() const { return places_.tiles.data() + count_; }

  bool operator==(const TileList& other) const {
    if (count_ != other.count_) return false;
    for (int i = 0; i < count_; ++i) {
      if (places_.tiles[i] != other.places_.tiles[i]) return false;
    }
    return true;
  }

 private:
  // Only the first count_ places are ever read, so the others are left unset: a list is made on every
  // turn, and clearing all 28 places each time costs more than the rest of making it.
  union Places {
    Places() {}
    std::array<Tile, kTileCount> tiles;
  } places_;
  std::uint8_t count_ = 0;
  std::uint32_t mask_ = 0;
};

// The tiles of a mask in canonical order.
TileList TileList_fromMask(std::uint32_t mask);
// The sum of the pip totals of the tiles.
int TileList_pipTotal(const TileList& tiles);

}  // namespace qv::rules
