/*
 * Holds a colour as four bytes and builds it from channels or a packed number, all usable at
 * compile time. The named colours are made the same way and are opaque.
 */
#pragma once

#include <cstdint>

namespace qv {

// An 8-bit RGB colour with its own alpha; drawing calls take a separate 0..1 alpha on top.
struct Colour {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;

  static constexpr Colour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {r, g, b, 255}; }
  // The casts keep the low eight bits: for 0xFF8000, shifting by 8 gives 0xFF80, cut to 0x80 for
  // green. Bits above the lowest 24 are dropped, so no alpha can be passed.
  static constexpr Colour hex(std::uint32_t rrggbb) {
    return {static_cast<std::uint8_t>(rrggbb >> 16), static_cast<std::uint8_t>(rrggbb >> 8),
            static_cast<std::uint8_t>(rrggbb), 255};
  }
  constexpr Colour withAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
  friend constexpr bool operator==(Colour, Colour) = default;
};

namespace colours {
inline constexpr Colour white = Colour::rgb(255, 255, 255);
inline constexpr Colour black = Colour::rgb(0, 0, 0);
inline constexpr Colour red = Colour::rgb(255, 0, 0);
inline constexpr Colour green = Colour::rgb(0, 255, 0);
inline constexpr Colour blue = Colour::rgb(0, 0, 255);
inline constexpr Colour yellow = Colour::rgb(255, 255, 0);
inline constexpr Colour grey = Colour::rgb(128, 128, 128);
}  // namespace colours

}  // namespace qv
