#pragma once
// Pips and tiles of the double-six set, held as small values.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv::rules {

// A pip value, 0 to 6.
using Pip = std::uint8_t;
inline constexpr int kPipCount = 7;
inline constexpr int kTileCount = 28;

namespace detail {
struct TileTables {
  std::array<Pip, kTileCount> lo{};
  std::array<Pip, kTileCount> hi{};
  std::array<std::uint8_t, kTileCount> pipMask{};
  std::array<std::array<std::uint8_t, kPipCount>, kPipCount> index{};
  // By a mask of pips (bit p for pip p): the tiles that show any of them, one bit per tile.
  std::array<std::uint32_t, 1 << kPipCount> showing{};
};
constexpr TileTables makeTileTables() {
  TileTables t{};
  int i = 0;
  for (int a = 0; a < kPipCount; ++a) {
    for (int b = a; b < kPipCount; ++b) {
      t.lo[i] = static_cast<Pip>(a);
      t.hi[i] = static_cast<Pip>(b);
      t.index[a][b] = static_cast<std::uint8_t>(i);
      t.index[b][a] = static_cast<std::uint8_t>(i);
      t.pipMask[i] = static_cast<std::uint8_t>((1u << a) | (1u << b));
      ++i;
    }
  }
  for (unsigned pips = 0; pips < t.showing.size(); ++pips) {
    for (int tile = 0; tile < kTileCount; ++tile) {
      if ((t.pipMask[tile] & pips) != 0) t.showing[pips] |= std::uint32_t{1} << tile;
    }
  }
  return t;
}
inline constexpr TileTables kTileTables = makeTileTables();
}  // namespace detail

// One tile, held as its position in the canonical order: "00" is 0, "01" 1, ... "66" 27.
// The canonical order is also the frame order of the tile-face pictures.
class Tile {
 public:
  constexpr Tile() = default;

  // index must be 0..27; out-of-range values are clamped so that no lookup can leave the tables.
  static constexpr Tile fromIndex(int index) {
    Tile t;
    t.index_ = static_cast<std::uint8_t>(index < 0 ? 0 : (index >= kTileCount ? kTileCount - 1 : index));
    return t;
  }
  // The tile of two pips in either order; pips above 6 are clamped to 6.
  static constexpr Tile fromPips(int a, int b) {
    return fromIndex(detail::kTileTables.index[clampPip(a)][clampPip(b)]);
  }
  // Two pip characters, smaller first ("00" to "66"); anything else is no tile.
  static std::optional<Tile> fromText(std::string_view text);

  constexpr int index() const { return index_; }
  constexpr Pip lo() const { return detail::kTileTables.lo[index_]; }
  constexpr Pip hi() const { return detail::kTileTables.hi[index_]; }
  constexpr bool isDouble() const { return lo() == hi(); }
  constexpr bool shows(int pip) const { return lo() == pip || hi() == pip; }
  constexpr int pipTotal() const { return lo() + hi(); }
  // The pip at the other end from `pip` (the pip itself for a double); `pip` must be shown.
  constexpr Pip other(int pip) const { return lo() == pip ? hi() : lo(); }
  constexpr std::uint32_t bit() const { return std::uint32_t{1} << index_; }
  // The bit of each pip the tile shows, pip p at bit p.
  constexpr std::uint8_t pipMask() const { return detail::kTileTables.pipMask[index_]; }
  std::string text() const;

  constexpr bool operator==(const Tile&) const = default;

 private:
  static constexpr int clampPip(int p) { return p < 0 ? 0 : (p >= kPipCount ? kPipCount - 1 : p); }
  std::uint8_t index_ = 0;
};

inline constexpr std::uint32_t kFullSetMask = (std::uint32_t{1} << kTileCount) - 1;
// The seven doubles; their indices grow with their pip.
inline constexpr std::uint32_t kDoublesMask = (1u << 0) | (1u << 7) | (1u << 13) | (1u << 18) | (1u << 22) | (1u << 25) | (1u << 27);

// The tiles showing any pip of the mask (bit p for pip p), one bit per tile.
constexpr std::uint32_t Tiles_showing(std::uint8_t pips) { return detail::kTileTables.showing[pips & 0x7f]; }

// The pip of a character '0'..'6'.
std::optional<Pip> Pip_fromChar(char c);
inline char Pip_toChar(Pip p) { return static_cast<char>('0' + p); }

// The 28 tiles in canonical order.
std::array<Tile, kTileCount> Dominoes_list_full();
inline bool Dominoe_isDouble(Tile t) { return t.isDouble(); }
inline Pip Dominoe_getMinPips(Tile t) { return t.lo(); }
inline Pip Dominoe_getMaxPips(Tile t) { return t.hi(); }
inline bool Dominoe_containPip(Tile t, Pip p) { return t.shows(p); }
// Position 0..27 in the canonical order, -1 for a text that is no tile.
int Dominoe_getImageIndex(std::string_view text);
// The tile of two pips, smaller first.
inline Tile Dominoes_buildFrom2Pips(Pip a, Pip b) { return Tile::fromPips(a, b); }

}  // namespace qv::rules
