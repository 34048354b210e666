/*
 * Paints the panels, rows, tab and button pictures in code and appends them, by sprite name, to
 * the caller's PictureList. Apart from pointsPanel and separator, the painters here share one
 * recipe: a rounded rectangle inset by a few pixels, a fill, then an outline centred on the same
 * edge. The inset leaves room for the outer half of that outline, and the order matters because
 * each fill blends over what is already there.
 */
#include <cmath>

#include "game/art/art_painters.h"
#include "game/art/art_parts.h"
#include "game/art/palette.h"

namespace qv::art {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The points panel: a warmer panel with faint brass rays behind the awarded points.
Image pointsPanel() {
  const int side = 600;
  Image img = panel(side, side, 44);
  Point c{side / 2.0, side * 0.42};
  // Each ray spans 11.25 degrees and starts 22.5 degrees after the last, so 16 rays and 16 equal
  // gaps fill the circle.
  for (int i = 0; i < 16; ++i) {
    double a = i * kPi / 8, b = a + kPi / 16;
    double r = side * 0.5;
    // The rays reach 300 px from a centre at y 252, so the upper ones would run off the top; the
    // intersection keeps them 24 px inside the picture. Their gold fades from alpha 70 to 0 at the
    // tips.
    fill(img,
         Shape::polygon({c, {c.x + r * std::cos(a), c.y + r * std::sin(a)}, {c.x + r * std::cos(b), c.y + r * std::sin(b)}})
             .intersect(Shape::roundRect(24, 24, side - 48, side - 48, 34)),
         Fill::radial(Colour{240, 194, 78, 70}, c, r, Colour{240, 194, 78, 0}));
  }
  return img;
}

// A sunken field for typed codes: darker than the panel, lit from below.
Image textField() {
  const int w = 400, h = 125;
  Image img(w, h);
  Shape field = Shape::roundRect(4, 4, w - 8, h - 8, 26);
  fill(img, field, Fill::vertical(Colour{6, 20, 13, 255}, 4, Colour{20, 52, 36, 255}, h - 4));
  // The band is centred 3 px inside the edge and 4 px wide, so it darkens the strip from 1 to 5 px
  // inside. It fades out by mid-height, which makes the top look overhung.
  fill(img, field.grown(-3).outline(4), Fill::vertical(Colour{0, 0, 0, 120}, 4, Colour{0, 0, 0, 0}, h * 0.5));
  fill(img, field.outline(2.5), Fill::solid(palette::brass));
  return img;
}

Image scrollZone() {
  const int w = 491, h = 345;
  Image img(w, h);
  Shape zone = Shape::roundRect(1, 1, w - 2, h - 2, 20);
  fill(img, zone, Fill::solid(Colour{0, 0, 0, 80}));
  // The palette's brass at alpha 140. Half of the 2 px line lies outside the shape, which is what
  // the 1 px inset is for.
  fill(img, zone.outline(2), Fill::solid(Colour{217, 196, 142, 140}));
  return img;
}

// A gap in the ranking: three brass dots.
Image separator() {
  const int w = 491, h = 104;
  Image img(w, h);
  // The centres fall at y 30, 52 and 74.
  for (int i = -1; i <= 1; ++i)
    fill(img, Shape::circle({w / 2.0, h / 2.0 + i * 22.0}, 6), Fill::solid(palette::brass));
  return img;
}

Image tab() {
  const int w = 150, h = 60;
  Image img(w, h);
  Shape body = Shape::roundRect(3, 3, w - 6, h - 6, 22);
  fill(img, body, Fill::vertical(lighter(palette::felt, 0.15), 3, palette::feltDark, h - 3));
  fill(img, body.outline(2), Fill::solid(palette::brass));
  return img;
}

// The ranking's location switch: a light button, so its black text reads well.
Image locationButton() {
  const int w = 200, h = 84;
  Image img(w, h);
  Shape body = Shape::roundRect(5, 5, w - 10, h - 10, 24);
  shadow(img, body, 0, 2, 6, 0.45);
  fill(img, body, Fill::vertical(palette::ivoryLight, 5, palette::ivoryShade, h - 5));
  fill(img, body.outline(2), Fill::solid(palette::ivoryEdge));
  return img;
}

// One room of the room list; drawn from its top-left corner.
Image roomEntry() {
  const int w = 640, h = 130;
  Image img(w, h);
  Shape band = Shape::roundRect(6, 6, w - 12, h - 12, 22);
  shadow(img, band, 0, 3, 8, 0.4);
  fill(img, band, Fill::vertical(palette::panelTop, 6, palette::panelBottom, h - 6));
  fill(img, band.outline(2), Fill::solid(palette::brass));
  // A divider 2 px wide from y 22 to 108; radius 1 is half its width, which rounds the ends.
  fill(img, Shape::roundRect(450, 22, 2, h - 44, 1), Fill::solid(Colour{217, 196, 142, 120}));
  return img;
}

}  // namespace

void paintPanelArt(PictureList& out) {
  out.push_back(centred("Spr_popup_panel", {panel(635, 656, 40)}));
  out.push_back(centred("Spr_popup_points", {pointsPanel()}));
  out.push_back(centred("Spr_chat_panel", {panel(600, 720, 40)}));
  out.push_back(centred("Spr_text_field", {textField()}));
  out.push_back(centred("Spr_scroll_zone", {scrollZone()}));
  // Frame 0 passes false to rowBand and frame 1 passes true. The 52 is half the row height of 104,
  // and the separator below uses the same size and anchor so that it lines up with the rows.
  out.push_back(anchored("Spr_leaderboard_row", {rowBand(491, 104, false), rowBand(491, 104, true)}, 0, 52));
  out.push_back(anchored("Spr_leaderboard_separator", {separator()}, 0, 52));
  out.push_back(anchored("Spr_daily_row", {rowBand(491, 104, false), rowBand(491, 104, true)}, 0, 52));
  out.push_back(centred("Spr_leaderboard_tab", {tab(), tab(), tab()}));
  out.push_back(centred("Spr_leaderboard_location", {locationButton()}));
  out.push_back(anchored("Spr_room_entry", {roomEntry()}, 0, 0));
}

}  // namespace qv::art
