#include "game/art/tile_art.h"

#include <algorithm>
#include <cmath>

#include "game/art/art_painters.h"
#include "game/art/palette.h"

namespace qv::art {
namespace {

// Large enough to read on a zoomed-out table, small enough that a row of three never touches.
constexpr double kPipRadius = 10.5;
constexpr double kRadius = 14;

Shape tileShape(double scale) {
  return Shape::roundRect(kTileInset * scale, kTileInset * scale, (kTileW - 2 * kTileInset) * scale,
                          (kTileH - 2 * kTileInset) * scale, kRadius * scale);
}

// The ivory block: soft shadow, a top-lit gradient, a bevel light and a thin edge.
Image tileBlock(double scale, bool withShadow) {
  Image img(static_cast<int>(kTileW * scale), static_cast<int>(kTileH * scale));
  Shape body = tileShape(scale);
  double top = kTileInset * scale, bottom = img.height() - kTileInset * scale;
  if (withShadow) shadow(img, body, 0, 1.5 * scale, 5 * scale, 0.45);
  fill(img, body, Fill::vertical(palette::ivoryLight, top, withShadow ? palette::ivoryShade : palette::ivory, bottom));
  if (withShadow)
    fill(img, body.grown(-2.5 * scale).outline(2 * scale),
         Fill::vertical(Colour{255, 255, 255, 170}, top, Colour{255, 255, 255, 0}, (top + bottom) / 2));
  fill(img, body.outline(1.5 * scale), Fill::solid(palette::ivoryEdge));
  return img;
}

// One engraved pip: a light lip below, a dark bowl shaded from its centre.
Image pipStamp(Colour colour, bool engraved) {
  int side = static_cast<int>(2 * kPipRadius + 6);
  Image img(side, side);
  Point c{side / 2.0, side / 2.0};
  if (engraved) {
    fill(img, Shape::circle({c.x, c.y + 1.2}, kPipRadius + 0.6), Fill::solid(Colour{255, 255, 255, 150}));
    fill(img, Shape::circle(c, kPipRadius),
         Fill::radial(lighter(colour, 0.18), {c.x - 2, c.y - 2}, kPipRadius * 1.2, colour));
  } else {
    fill(img, Shape::circle(c, kPipRadius), Fill::solid(colour));
  }
  return img;
}

void paintPips(Image& img, const std::string& tile, const Image& stamp) {
  const double half = kTileW / 2.0;
  const double side = kTileH - 2 * kTileInset;
  for (int h = 0; h < 2; ++h) {
    double cx = h == 0 ? half / 2 + kTileInset / 2.0 : half + half / 2 - kTileInset / 2.0;
    for (const Point& p : pipLayout(tile[h] - '0', cx, kTileH / 2.0, side))
      blitCentred(img, stamp, p.x, p.y);
  }
}

void paintDivider(Image& img) {
  fill(img, Shape::capsule({kTileW / 2.0, 18}, {kTileW / 2.0, kTileH - 18}, 1.3),
       Fill::solid(palette::divider));
}

Image tileFace(const std::string& tile, const Image& stamp) {
  Image img(kTileW, kTileH);
  paintDivider(img);
  Point c{kTileW / 2.0, kTileH / 2.0};
  fill(img, Shape::circle(c, 5.5), Fill::radial(palette::gold, {c.x - 1.5, c.y - 1.5}, 6, palette::brassDark));
  paintPips(img, tile, stamp);
  return img;
}

Image blackPips(const std::string& tile, const Image& stamp) {
  Image img(kTileW, kTileH);
  paintDivider(img);
  paintPips(img, tile, stamp);
  return img;
}

// A gold halo for a w x h picture of a tile (or of its half): drawn under the tile, it shows as a
// bright rim around it and never covers a pip.
Image halo(int w, int h) {
  constexpr int kSpread = 22;
  Image img(w + 2 * kSpread, h + 2 * kSpread);
  Shape body = Shape::roundRect(kSpread - 4, kSpread - 4, w + 8, h + 8, kRadius + 4);
  fill(img, body.grown(6), Fill::solid(Colour{255, 214, 92, 150}), 16);
  fill(img, body, Fill::solid(palette::gold), 2.5);
  return img;
}

// A face-down tile for the boneyard: ivory back with a recessed panel and a brass diamond.
Image bone() {
  const double s = 2;
  Image img = tileBlock(s, true);
  double w = img.width(), h = img.height();
  Shape panel = Shape::roundRect(22, 22, w - 44, h - 44, 16);
  fill(img, panel, Fill::vertical(palette::ivoryShade, 22, palette::ivory, h - 22));
  fill(img, panel.outline(2), Fill::solid(Colour{175, 162, 131, 200}));
  Point c{w / 2, h / 2};
  auto diamond = [&](double r) {
    return Shape::polygon({{c.x, c.y - r}, {c.x + r * 1.3, c.y}, {c.x, c.y + r}, {c.x - r * 1.3, c.y}});
  };
  fill(img, diamond(44), Fill::vertical(palette::brass, c.y - 44, palette::brassDark, c.y + 44));
  fill(img, diamond(26), Fill::vertical(palette::ivoryLight, c.y - 26, palette::brass, c.y + 26));
  return img;
}

// Where the first tile goes on the empty board: a ghost tile with a brass line and star.
Image startMarker() {
  Image img(kTileW, kTileH);
  Shape body = tileShape(1);
  fill(img, body, Fill::solid(Colour{245, 239, 221, 60}));
  fill(img, body.outline(3), Fill::solid(Colour{217, 196, 142, 210}));
  fill(img, Shape::star({kTileW / 2.0, kTileH / 2.0}, 22, 9, 5, 0), Fill::solid(Colour{240, 194, 78, 230}));
  return img;
}

// The boneyard panel: see-through felt inside a slim wooden frame with a stitched line. The felt
// lets the chain show through; the frame is thin so the outer bones stay clear of the stitching.
Image boneyardPanel() {
  const int w = 680, h = 460, m = 6, wood = 12;
  Image img(w, h);
  Shape frame = Shape::roundRect(m, m, w - 2 * m, h - 2 * m, 30);
  Shape felt = Shape::roundRect(m + wood, m + wood, w - 2 * (m + wood), h - 2 * (m + wood), 22);
  fill(img, frame.subtract(felt), Fill::vertical(palette::wood, m, palette::woodDark, h - m));
  fill(img, felt, Fill::radial(palette::feltLight, {w / 2.0, h / 2.0}, w * 0.55, palette::feltDark), 1.0, 0.72);
  fill(img, felt.grown(-6).outline(2), Fill::solid(Colour{217, 196, 142, 140}));
  fill(img, frame.grown(-2).outline(2), Fill::solid(Colour{255, 255, 255, 40}));
  return img;
}

// A felt cloth for the screen background: lit in the middle, darker at the edges, with grain.
Image feltBackground() {
  const int w = 180, h = 320;
  Image img(w, h);
  fill(img, Shape::roundRect(-2, -2, w + 4, h + 4, 0),
       Fill::radial(palette::feltLight, {w / 2.0, h * 0.45}, h * 0.62, palette::feltDark));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned n = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
      n = (n ^ (n >> 13)) * 1274126177u;
      int grain = static_cast<int>((n >> 24) % 9) - 4;
      Colour c = img.at(x, y);
      auto add = [grain](std::uint8_t v) { return static_cast<std::uint8_t>(std::clamp(v + grain, 0, 255)); };
      img.set(x, y, {add(c.r), add(c.g), add(c.b), c.a});
    }
  return img;
}

}  // namespace

std::string tileAt(int index) {
  int i = 0;
  for (char a = '0'; a <= '6'; ++a)
    for (char b = a; b <= '6'; ++b, ++i)
      if (i == index) return std::string{a, b};
  return "";
}

std::vector<Point> pipLayout(int pips, double cx, double cy, double side) {
  const double d = side * 0.27;
  auto at = [&](double dx, double dy) { return Point{cx + dx * d, cy + dy * d}; };
  switch (pips) {
    case 1: return {at(0, 0)};
    case 2: return {at(-1, -1), at(1, 1)};
    case 3: return {at(-1, -1), at(0, 0), at(1, 1)};
    case 4: return {at(-1, -1), at(1, -1), at(-1, 1), at(1, 1)};
    case 5: return {at(-1, -1), at(1, -1), at(0, 0), at(-1, 1), at(1, 1)};
    case 6: return {at(-1, -1), at(0, -1), at(1, -1), at(-1, 1), at(0, 1), at(1, 1)};
    default: return {};
  }
}

Image tilePicture(const std::string& tile) {
  Image img = tileBlock(1, true);
  blit(img, tileFace(tile, pipStamp(palette::pip, true)), 0, 0);
  return img;
}

void paintTileArt(PictureList& out) {
  Image engraved = pipStamp(palette::pip, true);
  Image flat = pipStamp(palette::pip, false);
  std::vector<Image> faces, pips;
  for (int i = 0; i < kTileCount; ++i) {
    faces.push_back(tileFace(tileAt(i), engraved));
    pips.push_back(blackPips(tileAt(i), flat));
  }
  out.push_back(centred("Spr_tile_body", {tileBlock(1, true)}));
  out.push_back(centred("Spr_tile_white", {tileBlock(1, false)}));
  out.push_back(centred("Spr_tile_face", faces));
  out.push_back(centred("Spr_tile_pips_black", pips));
  out.push_back(centred("Spr_tile_glow", {halo(kTileW, kTileH)}));
  out.push_back(centred("Spr_tile_half_glow", {halo(kTileH, kTileH)}));
  out.push_back(centred("Spr_start_marker", {startMarker()}));
  out.push_back(centred("Spr_boneyard", {boneyardPanel()}));
  out.push_back(centred("Spr_boneyard_bone", {bone()}));
  out.push_back(anchored("Spr_background", {feltBackground()}, 0, 0));
}

}  // namespace qv::art
