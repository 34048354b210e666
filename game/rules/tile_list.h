#pragma once
// An ordered list of distinct tiles (a hand, a list of playable tiles, a boneyard),
// held inline with a mask of its members so that the play loop never allocates.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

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
    // From the tile on, each place takes the next one's tile. A short list is shifted as one word:
    // where the tile lies is random, and a loop that stopped there would be mispredicted nearly every
    // time.
    if (count_ <= kShortList) {
      removeFromShort(t);
    } else {
      int i = 0;
      while (places_.tiles[i] != t) ++i;
      for (; i + 1 < count_; ++i) places_.tiles[i] = places_.tiles[i + 1];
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
    if (count_ > kShortList) {
      for (Tile t : *this) {
        if ((tiles & t.bit()) != 0) return t;
      }
      return places_.tiles[0];
    }
    // A short list: a mask of the places holding one of the tiles, found without a branch per place.
    unsigned hits = 0;
#pragma GCC unroll 8
    for (int i = 0; i < kShortList; ++i) hits |= ((tiles >> places_.tiles[i].index()) & 1u) << i;
    hits &= (1u << count_) - 1;
    if (count_ == 0) return Tile{};
    return places_.tiles[hits != 0 ? std::countr_zero(hits) : 0];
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
  // The first places as one word, one byte per tile, the first place in the lowest byte.
  static_assert(std::endian::native == std::endian::little, "the first places are read as a little-endian word");
  static_assert(sizeof(Tile) == 1, "a place is one byte");
  std::uint64_t shortWord() const {
    std::uint64_t word;
    std::memcpy(&word, places_.tiles.data(), sizeof word);
    return word;
  }
  void removeFromShort(Tile t) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const std::uint64_t word = shortWord();
    const std::uint64_t x = word ^ (kOnes * static_cast<std::uint64_t>(t.index()));
    // The lowest flagged byte is exactly the lowest byte equal to the tile: borrows only reach above it.
    const int place = std::countr_zero((x - kOnes) & ~x & kHighs) / 8;
    const std::uint64_t below = (std::uint64_t{1} << (8 * place)) - 1;
    const std::uint64_t shifted = (word & below) | ((word >> 8) & ~below);
    // Tile is trivially copyable: its bytes may be written whole.
    std::memcpy(static_cast<void*>(places_.tiles.data()), &shifted, sizeof shifted);
  }

  // A short list (every hand of a deal) is worked on as a whole word of its first places, which are
  // therefore always set; the others are read only below count_ and left unset, since a list is made
  // on every turn and clearing all 28 places each time costs more than the rest of making it.
  static constexpr int kShortList = 8;
  static_assert(kShortList == sizeof(std::uint64_t), "a short list's places fill one word");
  union Places {
    Places() {
      for (int i = 0; i < kShortList; ++i) tiles[i] = Tile{};
    }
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
