#pragma once

#include "engine/gfx/colour.h"

// The kit's one palette: green felt, ivory tiles with black pips, dark green panels with a
// brass line, and a few accents. Every picture takes its colours from here.
namespace qv::art::palette {

inline constexpr Colour felt = Colour::hex(0x1E6B45);
inline constexpr Colour feltLight = Colour::hex(0x2C8A58);
inline constexpr Colour feltDark = Colour::hex(0x0F4128);
inline constexpr Colour ivory = Colour::hex(0xF5EFDD);
inline constexpr Colour ivoryLight = Colour::hex(0xFFFCF2);
inline constexpr Colour ivoryShade = Colour::hex(0xE0D5B8);
inline constexpr Colour ivoryEdge = Colour::hex(0xAFA283);
inline constexpr Colour pip = Colour::hex(0x161616);
inline constexpr Colour divider = Colour::hex(0x9A8E72);
inline constexpr Colour panelTop = Colour::hex(0x22513B);
inline constexpr Colour panelBottom = Colour::hex(0x133325);
inline constexpr Colour brass = Colour::hex(0xD9C48E);
inline constexpr Colour brassDark = Colour::hex(0x9C8350);
inline constexpr Colour gold = Colour::hex(0xF0C24E);
inline constexpr Colour goldDark = Colour::hex(0xB9862A);
inline constexpr Colour wood = Colour::hex(0x7A4B2A);
inline constexpr Colour woodDark = Colour::hex(0x4E2E18);
inline constexpr Colour ink = Colour::hex(0x0C2418);  // outlines of white lettering
inline constexpr Colour okGreen = Colour::hex(0x3DA35D);
inline constexpr Colour noRed = Colour::hex(0xC9453A);
inline constexpr Colour blue = Colour::hex(0x3A78C2);
inline constexpr Colour pink = Colour::hex(0xD95F9C);
inline constexpr Colour yellow = Colour::hex(0xE8BE35);
inline constexpr Colour grey = Colour::hex(0x8A8F8C);
inline constexpr Colour white = Colour::hex(0xFFFFFF);
inline constexpr Colour shadowInk = Colour::hex(0x000000);

}  // namespace qv::art::palette
