#pragma once

#include <string>
#include <vector>

#include "game/art/paint.h"

namespace qv::art {

// Tile pictures lie along x: the first pip of a tile on the left half, the second on the right.
inline constexpr int kTileW = 200;
inline constexpr int kTileH = 100;
inline constexpr int kTileInset = 3;  // room for the soft shadow and a hair of gap between tiles
inline constexpr int kTileCount = 28;

// The tile text of canonical position i: "00" .. "06", "11" .. "16", ... "66".
std::string tileAt(int index);
// Pip centres for 0..6 pips in a square of side `side` centred on (cx, cy).
std::vector<Point> pipLayout(int pips, double cx, double cy, double side);

}  // namespace qv::art

namespace qv::art {

// A whole tile as the table shows it (body and face), kTileW x kTileH, lying along x.
Image tilePicture(const std::string& tile);

}  // namespace qv::art
