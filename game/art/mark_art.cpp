/*
 * Draws badges, room and rules icons, the wait sign and the chat bubble from geometric shapes,
 * then adds them to a picture list under their sprite names. Each painter stacks fills on a blank
 * image from back to front, usually shadow, body, rim and details, so the order of calls is the
 * order of layers. Symbols that need a dark rim go through inked, and antennaShape serves two
 * icons at different sizes. Where a picture has several frames, their order carries meaning and
 * must match what the sprite's user expects.
 */
#include <cmath>

#include "game/art/art_painters.h"
#include "game/art/art_parts.h"
#include "game/art/palette.h"
#include "game/art/text_raster.h"
#include "game/art/tile_art.h"

namespace qv::art {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Icons sit on panels and on the felt alike, so each symbol gets a dark rim first.
void inked(Image& img, const Shape& shape, const Fill& paint, double rim = 4) {
  // The enlarged dark copy goes first; the symbol then covers all of it but the outer rim.
  // Swapping the two fills would bury the symbol.
  fill(img, shape.grown(rim), Fill::solid(palette::ink), 1, 0.85);
  fill(img, shape, paint);
}

// The badge ring: a brass band whose hole shows the photo and hides its square corners.
Image ring() {
  const int side = 220;
  Point c{side / 2.0, side / 2.0};
  Image img(side, side);
  // An outline is centred on its circle, so radius 91 and width 34 give a band from 74 to 108,
  // just inside the half side of 110. The thin circles at 104 and 75 then light its outer part and
  // darken its inner edge.
  Shape band = Shape::circle(c, 91).outline(34);
  shadow(img, band, 0, 3, 6, 0.45);
  fill(img, band, Fill::vertical(palette::gold, 0, palette::goldDark, side));
  fill(img, Shape::circle(c, 104).outline(3), Fill::solid(Colour{255, 240, 190, 200}));
  fill(img, Shape::circle(c, 75).outline(3), Fill::solid(palette::woodDark));
  return img;
}

Image emptyRing() {
  const int side = 220;
  Point c{side / 2.0, side / 2.0};
  Image img(side, side);
  // The dark disc ends at 76, where the band below begins (91 - 15), so the two translucent layers
  // meet without a doubly dark ring between them.
  fill(img, Shape::circle(c, 76), Fill::solid(Colour{0, 0, 0, 70}));
  // Clipping the figure to radius 74 keeps its shoulders inside the hole instead of showing
  // through the translucent band.
  fill(img, personSymbol({c.x, c.y + 6}, 110).intersect(Shape::circle(c, 74)), Fill::solid(Colour{245, 239, 221, 50}));
  fill(img, Shape::circle(c, 91).outline(30), Fill::solid(Colour{217, 196, 142, 110}));
  fill(img, Shape::circle(c, 76).outline(2), Fill::solid(Colour{217, 196, 142, 170}));
  return img;
}

Image crown() {
  Image img(80, 80);
  // The gradient below runs from 14 to 62, the top and bottom of these points. The notches reach
  // down to y = 40, so the gems at y = 52 with radius 4.5 lie wholly in the solid band beneath
  // them.
  Shape body = Shape::polygon({{10, 62}, {8, 22}, {26, 40}, {40, 14}, {54, 40}, {72, 22}, {70, 62}});
  shadow(img, body, 0, 2, 4, 0.5);
  fill(img, body, Fill::vertical(palette::gold, 14, palette::goldDark, 62));
  fill(img, body.outline(2), Fill::solid(palette::woodDark));
  for (double x : {24.0, 40.0, 56.0}) fill(img, Shape::circle({x, 52}, 4.5), Fill::solid(palette::noRed));
  return img;
}

Image accepted() {
  Image img = roundButton(80, palette::okGreen);
  fill(img, checkSymbol({40, 40}, 46, 9), Fill::solid(palette::white));
  return img;
}

Image statusFrame() {
  Image img(80, 80);
  Point c{40, 40};
  shadow(img, Shape::circle(c, 34), 0, 2, 4, 0.5);
  fill(img, Shape::circle(c, 34), Fill::vertical(palette::panelTop, 6, palette::panelBottom, 74));
  // The rim reaches 34 + 2 = 36 from the centre, which leaves 4 pixels of the 80-pixel image for
  // the shadow.
  fill(img, Shape::circle(c, 34).outline(4), Fill::solid(palette::brass));
  return img;
}

// The time bar empties from the right: what is left at the end is the red part.
Image timeBar() {
  const int w = 150, h = 16;
  Image img(w, h);
  Shape bar = Shape::roundRect(1, 1, w - 2, h - 2, (h - 2) / 2.0);
  // A Fill blends two colours only, so red, yellow and green need two halves that share yellow at
  // the middle. The seam at x = 75 lies between pixels: the centres at 74.5 and 75.5 get coverage
  // 1 and 0 from the left half, so no gap or overlap shows. An odd width would put the seam inside
  // a pixel.
  fill(img, bar.intersect(Shape::roundRect(0, 0, w / 2.0, h, 0)),
       Fill::horizontal(palette::noRed, 0, palette::yellow, w / 2.0));
  fill(img, bar.intersect(Shape::roundRect(w / 2.0, 0, w / 2.0, h, 0)),
       Fill::horizontal(palette::yellow, w / 2.0, palette::okGreen, w));
  fill(img, Shape::roundRect(5, 3, w - 10, 4, 2), Fill::solid(Colour{255, 255, 255, 90}));
  fill(img, bar.outline(1.5), Fill::solid(Colour{0, 0, 0, 140}));
  return img;
}

void placeTile(Image& img, const std::string& tile, double cx, double cy, double scale, bool upright) {
  Image t = tilePicture(tile);
  if (upright) t = rotated90(t);
  // The scaled sizes are cut to whole pixels, and both come from the picture after any turn, so
  // the proportions hold either way up.
  blitCentred(img, resized(t, static_cast<int>(t.width() * scale), static_cast<int>(t.height() * scale)), cx, cy);
}

// Returns three frames in this order: blank tiles with a face tile and a plus, a tile with a ban
// sign, and a star bearing a 5.
std::vector<Image> rulesFrames(TextRaster& text) {
  const int side = 200;
  Image draw(side, side);
  // Only the size of this picture is used; the loop paints plain ivory tiles of that size, with no
  // pips.
  Image back = rotated90(tilePicture("00"));
  for (int i = 0; i < 3; ++i) {
    Image b(back.width(), back.height());
    fill(b, Shape::roundRect(3, 3, b.width() - 6, b.height() - 6, 14), Fill::vertical(palette::ivory, 0, palette::ivoryShade, b.height()));
    fill(b, Shape::roundRect(3, 3, b.width() - 6, b.height() - 6, 14).outline(2), Fill::solid(palette::ivoryEdge));
    // The centres go (58, 118), (72, 112), (86, 106), so each tile lies over the one before, a
    // little up and to the right.
    blitCentred(draw, resized(b, 56, 112), 58 + i * 14, 118 - i * 6);
  }
  placeTile(draw, "36", 140, 84, 0.6, true);
  // Both bars run 36 pixels between their end points and cross at (140, 168), which gives a plus
  // with equal arms.
  Shape plus = Shape::capsule({140, 150}, {140, 186}, 7).unite(Shape::capsule({122, 168}, {158, 168}, 7));
  inked(draw, plus, Fill::solid(palette::gold), 3);

  Image block(side, side);
  placeTile(block, "25", 88, 96, 0.75, true);
  Point s{138, 140};
  // The slash ends about 37 pixels from the centre, or 44 with its round cap, so it stays within
  // the ring's outer radius of 47. Uniting the two first gives them one common rim.
  inked(block, Shape::circle(s, 40).outline(14).unite(Shape::capsule({s.x - 26, s.y + 26}, {s.x + 26, s.y - 26}, 7)),
        Fill::solid(palette::noRed), 3);

  Image fives(side, side);
  Shape star = Shape::star({100, 104}, 90, 44, 5, 0);
  shadow(fives, star, 0, 3, 6, 0.5);
  fill(fives, star, Fill::vertical(palette::gold, 14, palette::goldDark, 190));
  fill(fives, star.outline(3), Fill::solid(palette::woodDark));
  TextLook look;
  look.size = 86;
  look.colour = palette::white;
  look.outline = 4;
  look.outlineColour = palette::woodDark;
  blitCentred(fives, text.text("5", look), 100, 104);
  return {draw, block, fives};
}

// Frame 0 a public room (an open padlock), frame 1 a private one (closed).
std::vector<Image> privacyFrames() {
  std::vector<Image> frames;
  for (bool closed : {false, true}) {
    Image img(200, 200);
    Point c{100, 104};
    Colour body = closed ? palette::gold : palette::ivory;
    // The shackle goes first so that the body and its rim lie over it where they overlap.
    inked(img, padlockShackle(c, 150, !closed), Fill::solid(palette::brass));
    inked(img, padlockBody(c, 150), Fill::vertical(body, c.y, darker(body, 0.2), c.y + 78));
    fill(img, Shape::circle({c.x, c.y + 30}, 9).unite(Shape::roundRect(c.x - 4, c.y + 30, 8, 22, 3)), Fill::solid(palette::woodDark));
    frames.push_back(img);
  }
  return frames;
}

// Frame 0 four players, frame 1 three, frame 2 two (frame = 4 - players).
std::vector<Image> playersFrames() {
  std::vector<Image> frames;
  for (int n = 4; n >= 2; --n) {
    Image img(200, 200);
    // The row always spans x = 25 to 175, so fewer players stand wider apart and are drawn larger.
    // Four have centres at 43.75, 81.25, 118.75 and 156.25; two at 62.5 and 137.5.
    double step = 150.0 / n;
    for (int i = 0; i < n; ++i) {
      double x = 100 - 75 + step * (i + 0.5);
      // Neighbours alternate between y = 118 and y = 106, which staggers the row.
      double y = 112 + (i % 2 == 0 ? 6 : -6);
      inked(img, personSymbol({x, y}, step * 1.25), Fill::vertical(palette::ivoryLight, y - 60, palette::ivoryShade, y + 60), 3);
    }
    frames.push_back(img);
  }
  return frames;
}

// Builds the mast and its waves around c, with every measure a fraction of s, so one shape serves
// any size. Subtracting the inner triangle leaves two legs joined at the top.
Shape antennaShape(Point c, double s) {
  Shape mast = Shape::polygon({{c.x - s * 0.05, c.y - s * 0.2}, {c.x + s * 0.05, c.y - s * 0.2}, {c.x + s * 0.22, c.y + s * 0.45}, {c.x - s * 0.22, c.y + s * 0.45}})
                   .subtract(Shape::polygon({{c.x, c.y - s * 0.05}, {c.x + s * 0.12, c.y + s * 0.38}, {c.x - s * 0.12, c.y + s * 0.38}}));
  Shape waves = Shape::circle({c.x, c.y - s * 0.28}, s * 0.08);
  for (double r : {0.22, 0.36}) {
    Shape arc = Shape::circle({c.x, c.y - s * 0.28}, s * r).outline(s * 0.06);
    // Two wedges opening left and right from the dot keep only the sides of each ring; without
    // them the full circles would run across the mast. The wedges reach a whole s outwards, well
    // past the largest ring at 0.39 s, so they cut no arc short.
    Shape sides = Shape::polygon({{c.x, c.y - s * 0.28}, {c.x - s, c.y - s * 0.9}, {c.x - s, c.y + s * 0.3}})
                      .unite(Shape::polygon({{c.x, c.y - s * 0.28}, {c.x + s, c.y - s * 0.9}, {c.x + s, c.y + s * 0.3}}));
    waves = waves.unite(arc.intersect(sides));
  }
  return mast.unite(waves);
}

Image antenna() {
  Image img(240, 240);
  inked(img, antennaShape({120, 124}, 220), Fill::vertical(palette::gold, 20, palette::goldDark, 230));
  return img;
}

Image waitingIcon() {
  Image img = roundButton(200, palette::blue);
  fill(img, antennaShape({100, 106}, 150), Fill::solid(palette::white));
  return img;
}

Image updateIcon() {
  Image img = roundButton(240, palette::okGreen);
  Point c{120, 112};
  Shape arrow = Shape::polygon({{c.x - 20, c.y - 60}, {c.x + 20, c.y - 60}, {c.x + 20, c.y}, {c.x + 44, c.y}, {c.x, c.y + 44}, {c.x - 44, c.y}, {c.x - 20, c.y}});
  // The tray is a bar at y = 178 with two upright ends. Its upper edge is at 170 and the arrow's
  // tip at 156, so a gap of 14 pixels keeps them apart.
  Shape tray = Shape::capsule({c.x - 60, c.y + 40}, {c.x - 60, c.y + 66}, 8)
                   .unite(Shape::capsule({c.x - 60, c.y + 66}, {c.x + 60, c.y + 66}, 8))
                   .unite(Shape::capsule({c.x + 60, c.y + 66}, {c.x + 60, c.y + 40}, 8));
  fill(img, arrow.unite(tray), Fill::solid(palette::white));
  return img;
}

// The wait sign: a brass-rimmed clock face at ten past ten.
Image waitSign() {
  const int side = 300;
  Point c{side / 2.0, side / 2.0};
  Image img(side, side);
  shadow(img, Shape::circle(c, 130), 0, 5, 12, 0.5);
  fill(img, Shape::circle(c, 130), Fill::vertical(palette::gold, 20, palette::goldDark, 280));
  fill(img, Shape::circle(c, 112), Fill::radial(palette::ivoryLight, {c.x, c.y - 30}, 140, palette::ivoryShade));
  for (int i = 0; i < 12; ++i) {
    // Angle 0 points right and y grows downwards, so the marks start at three o'clock and go
    // clockwise. Every third one is longer and thicker.
    double a = i * kPi / 6;
    double r0 = i % 3 == 0 ? 84 : 92;
    fill(img, Shape::capsule({c.x + r0 * std::cos(a), c.y + r0 * std::sin(a)}, {c.x + 100 * std::cos(a), c.y + 100 * std::sin(a)}, i % 3 == 0 ? 5 : 3),
         Fill::solid(palette::pip));
  }
  auto hand = [&](double deg, double len, double width) {
    // Takes degrees clockwise from twelve; subtracting 90 turns that into the angle from the right
    // that cos and sin use. So 300 points at ten and 60 at two.
    double a = (deg - 90) * kPi / 180;
    fill(img, Shape::capsule(c, {c.x + len * std::cos(a), c.y + len * std::sin(a)}, width), Fill::solid(palette::pip));
  };
  hand(300, 56, 7);
  hand(60, 80, 5);
  // Painted after the hands, because its radius of 10 has to cover their round ends at the centre.
  fill(img, Shape::circle(c, 10), Fill::solid(palette::noRed));
  return img;
}

// A quick-text item of the chat panel: an ivory speech bubble.
Image chatTextItem() {
  const int w = 260, h = 130;
  Image img(w, h);
  // The body ends at y = 102 and the tail starts at y = 90, inside it. That overlap lets the
  // united shape have one unbroken edge for the shadow and outline.
  Shape bubble = Shape::roundRect(6, 6, w - 12, h - 34, 40)
                     .unite(Shape::polygon({{50, h - 40.0}, {92, h - 40.0}, {40, h - 6.0}}));
  shadow(img, bubble, 0, 3, 6, 0.45);
  fill(img, bubble, Fill::vertical(palette::ivoryLight, 6, palette::ivoryShade, h - 28));
  fill(img, bubble.outline(2.5), Fill::solid(palette::ivoryEdge));
  return img;
}

}  // namespace

void paintMarkArt(PictureList& out, TextRaster& text) {
  out.push_back(centred("Spr_ring", {ring()}));
  out.push_back(centred("Spr_ring_empty", {emptyRing()}));
  out.push_back(centred("Spr_mark_admin", {crown()}));
  out.push_back(centred("Spr_mark_accepted", {accepted()}));
  out.push_back(centred("Spr_mark_status", {statusFrame()}));
  // Anchored at its left end, halfway down the 16 pixels, so that end stays in place as the bar
  // empties from the right.
  out.push_back(anchored("Spr_time_bar", {timeBar()}, 0, 8));
  out.push_back(centred("Spr_rules", rulesFrames(text)));
  out.push_back(centred("Spr_privacy", privacyFrames()));
  out.push_back(centred("Spr_players", playersFrames()));
  out.push_back(centred("Spr_antenna", {antenna()}));
  // Its place is on the left edge of the screen: it hangs right of its place.
  out.push_back(anchored("Spr_waiting_icon", {waitingIcon()}, 0, 100));
  out.push_back(centred("Spr_update", {updateIcon()}));
  out.push_back(centred("Spr_wait_sign", {waitSign()}));
  out.push_back(centred("Spr_chat_text_item", {chatTextItem()}));
}

}  // namespace qv::art
