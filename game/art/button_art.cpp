/*
 * Paints the game's buttons, stage markers and round holders and registers each under its sprite
 * name. Most are a coloured round base with a white symbol on top; the symbol functions return
 * shapes scaled by a size s around a centre c, so they know nothing of the button they land on.
 * Symbols made of one merged shape let the base colour show through whatever is subtracted from
 * them. The pill buttons get no words here, since the translated texts are separate pictures.
 */
#include <cmath>

#include "game/art/art_painters.h"
#include "game/art/art_parts.h"
#include "game/art/palette.h"
#include "game/art/text_raster.h"

namespace qv::art {
namespace {

constexpr double kPi = 3.14159265358979323846;
const Fill kWhite = Fill::solid(palette::white);

Point centreOf(const Image& img) { return {img.width() / 2.0, img.height() / 2.0}; }

Image okButton() {
  Image img = roundButton(240, palette::okGreen);
  fill(img, checkSymbol(centreOf(img), 130, 26), kWhite);
  return img;
}

Image noButton() {
  Image img = roundButton(240, palette::noRed);
  fill(img, crossSymbol(centreOf(img), 130, 26), kWhite);
  return img;
}

Image pasteButton() {
  Image img = roundButton(120, palette::blue);
  Point c = centreOf(img);
  fill(img, Shape::roundRect(c.x - 24, c.y - 26, 48, 58, 7), Fill::solid(palette::ivoryLight));
  fill(img, Shape::roundRect(c.x - 13, c.y - 33, 26, 14, 5), Fill::solid(palette::brassDark));
  for (int i = 0; i < 3; ++i)
    fill(img, Shape::capsule({c.x - 13, c.y - 6 + i * 12.0}, {c.x + 13, c.y - 6 + i * 12.0}, 2.5),
         Fill::solid(palette::grey));
  return img;
}

// The symbol is already in the button's pixels, so the caller must build it around half the side:
// (80, 80) for a side of 160, (100, 100) for 200.
Image iconButton(int side, Colour base, const Shape& symbol) {
  Image img = roundButton(side, base);
  fill(img, symbol, kWhite);
  return img;
}

Image textButton(int side, Colour base, const std::string& glyph, TextRaster& text) {
  Image img = roundButton(side, base);
  TextLook look;
  // The glyph's size follows the button: a side of 160 gives 88.
  look.size = static_cast<int>(side * 0.55);
  Image g = text.text(glyph, look);
  blitCentred(img, g, side / 2.0, side / 2.0);
  return img;
}

// The outline runs from the small box at the left to the cone's mouth at c.x + 0.05 s.
Shape speaker(Point c, double s) {
  return Shape::polygon({{c.x - s * 0.42, c.y - s * 0.14}, {c.x - s * 0.2, c.y - s * 0.14}, {c.x + s * 0.05, c.y - s * 0.38},
                         {c.x + s * 0.05, c.y + s * 0.38}, {c.x - s * 0.2, c.y + s * 0.14}, {c.x - s * 0.42, c.y + s * 0.14}});
}

// Both arcs are rings centred on the speaker's mouth, of which only the part right of c.x + 0.12 s
// is kept. They line up with speaker() only when given the same c and s.
Shape soundWaves(Point c, double s) {
  Shape right = Shape::roundRect(c.x + s * 0.12, c.y - s, s, 2 * s, 0);
  Shape inner = Shape::circle({c.x + s * 0.05, c.y}, s * 0.2).outline(s * 0.07).intersect(right);
  Shape outer = Shape::circle({c.x + s * 0.05, c.y}, s * 0.36).outline(s * 0.07).intersect(right);
  return inner.unite(outer);
}

// Frame 0 is sound off, frame 1 sound on; code choosing a frame relies on this order. The speaker
// sits 14 pixels left of centre in both, to make room for the cross or the waves.
std::vector<Image> soundFrames() {
  const int side = 240;
  Point c{side / 2.0, side / 2.0};
  Image off = roundButton(side, palette::grey);
  fill(off, speaker({c.x - 14, c.y}, 150), kWhite);
  fill(off, crossSymbol({c.x + 50, c.y}, 70, 14), kWhite);
  Image on = roundButton(side, palette::okGreen);
  fill(on, speaker({c.x - 14, c.y}, 150), kWhite);
  fill(on, soundWaves({c.x - 14, c.y}, 150), kWhite);
  return {off, on};
}

Shape gear(Point c, double s) {
  Shape ring = Shape::circle(c, s * 0.3);
  // Each tooth is a spoke from the centre with a round end. At s = 120 the body's radius is 36 and
  // the teeth reach 43.2 + 9.6 = 52.8.
  for (int i = 0; i < 8; ++i) {
    double a = i * kPi / 4;
    Point o{c.x + s * 0.36 * std::cos(a), c.y + s * 0.36 * std::sin(a)};
    ring = ring.unite(Shape::capsule(c, o, s * 0.08));
  }
  // The hole is cut last because the spokes all pass through the centre and would fill it again.
  return ring.subtract(Shape::circle(c, s * 0.13));
}

Shape envelope(Point c, double s) {
  Shape body = Shape::roundRect(c.x - s * 0.4, c.y - s * 0.27, s * 0.8, s * 0.54, s * 0.06);
  // Two strokes meet in a V just below the middle. They are subtracted, so the fold appears in the
  // button's colour.
  Shape flap = Shape::capsule({c.x - s * 0.36, c.y - s * 0.22}, {c.x, c.y + s * 0.06}, s * 0.035)
                   .unite(Shape::capsule({c.x + s * 0.36, c.y - s * 0.22}, {c.x, c.y + s * 0.06}, s * 0.035));
  return body.subtract(flap);
}

Shape podium(Point c, double s) {
  // All three bars end at c.y + 0.3 s, so a change to a bar's top needs the opposite change to its
  // height: the middle one starts at -0.16 and is 0.46 high. The gaps between them are 0.03 s.
  Shape bars = Shape::roundRect(c.x - s * 0.42, c.y, s * 0.26, s * 0.3, s * 0.03)
                   .unite(Shape::roundRect(c.x - s * 0.13, c.y - s * 0.16, s * 0.26, s * 0.46, s * 0.03))
                   .unite(Shape::roundRect(c.x + s * 0.16, c.y + s * 0.08, s * 0.26, s * 0.22, s * 0.03));
  return bars.unite(Shape::star({c.x, c.y - s * 0.33}, s * 0.14, s * 0.06, 5, 0));
}

Shape camera(Point c, double s) {
  Shape body = Shape::roundRect(c.x - s * 0.4, c.y - s * 0.2, s * 0.8, s * 0.5, s * 0.08)
                   .unite(Shape::roundRect(c.x - s * 0.16, c.y - s * 0.3, s * 0.32, s * 0.16, s * 0.04));
  // Cutting out a ring rather than a disc leaves a solid lens in the middle. Its centre, 0.05 s
  // down, is the middle of the body without the hump.
  return body.subtract(Shape::circle({c.x, c.y + s * 0.05}, s * 0.17).outline(s * 0.07));
}

Shape chatBubble(Point c, double s) {
  // The tail's upper corners lie inside the bubble, whose bottom is at c.y + 0.2 s, so the two
  // join without a seam.
  Shape bubble = Shape::roundRect(c.x - s * 0.4, c.y - s * 0.3, s * 0.8, s * 0.5, s * 0.16)
                     .unite(Shape::polygon({{c.x - s * 0.2, c.y + s * 0.1}, {c.x - s * 0.04, c.y + s * 0.18}, {c.x - s * 0.26, c.y + s * 0.36}}));
  for (int i = -1; i <= 1; ++i) bubble = bubble.subtract(Shape::circle({c.x + i * s * 0.2, c.y - s * 0.05}, s * 0.06));
  return bubble;
}

// A clock face: the match history.
Shape clockFace(Point c, double s) {
  const Shape rim = Shape::circle(c, s * 0.4).outline(s * 0.09);
  // The longer hand points up and the shorter one right, which reads three o'clock; both end
  // inside the rim.
  const Shape hands = Shape::capsule(c, {c.x, c.y - s * 0.27}, s * 0.05).unite(Shape::capsule(c, {c.x + s * 0.2, c.y}, s * 0.05));
  return rim.unite(hands);
}

Shape twoPeople(Point c, double s) {
  // The right figure is larger and a little higher than the left, so the pair reads as one person
  // in front of another.
  return personSymbol({c.x - s * 0.17, c.y + s * 0.02}, s * 0.55).unite(personSymbol({c.x + s * 0.19, c.y - s * 0.04}, s * 0.62));
}

// The gallery choice: a framed landscape picture.
Image galleryButton() {
  Image img = roundButton(200, palette::blue);
  Point c = centreOf(img);
  Shape frame = Shape::roundRect(c.x - 52, c.y - 40, 104, 80, 8);
  fill(img, frame, Fill::solid(palette::ivoryLight));
  Shape view = Shape::roundRect(c.x - 44, c.y - 32, 88, 64, 4);
  fill(img, view, Fill::vertical(Colour::hex(0x8CC4E8), c.y - 32, Colour::hex(0xD5ECF7), c.y + 32));
  // The hills end exactly at the view's lower corners, which are rounded; the intersection keeps
  // the green off the ivory frame there.
  fill(img, Shape::polygon({{c.x - 44, c.y + 32}, {c.x - 14, c.y - 6}, {c.x + 6, c.y + 14}, {c.x + 20, c.y}, {c.x + 44, c.y + 32}}).intersect(view),
       Fill::solid(palette::feltLight));
  fill(img, Shape::circle({c.x + 22, c.y - 16}, 8), Fill::solid(palette::gold));
  return img;
}

// The back button: a tab on the left edge with an arrow; its origin is its left middle.
Image backButton() {
  const int w = 200, h = 120;
  Image img(w, h);
  // The tab starts 40 pixels outside the image, so its rounded left end is cut off and it seems to
  // come out of the screen's edge. The radius of 50 is half its height of 100, which makes the
  // right end a half circle.
  Shape tab = Shape::roundRect(-40, 10, w - 12 + 40, h - 20, 50);
  shadow(img, tab, 0, 3, 8, 0.5);
  fill(img, tab, Fill::vertical(lighter(palette::wood, 0.15), 10, palette::woodDark, h - 10));
  fill(img, tab.grown(-5).outline(2.5), Fill::solid(palette::brass));
  fill(img, arrowLeft({w / 2.0 + 6, h / 2.0}, 80), kWhite);
  return img;
}

Image ageArrow() {
  Image img = roundButton(160, palette::okGreen);
  Point c = centreOf(img);
  // The tip is at c.x - 34 and the flat side at c.x + 22, so the arrow points left.
  fill(img, Shape::polygon({{c.x - 34, c.y}, {c.x + 22, c.y - 36}, {c.x + 22, c.y + 36}}).grown(-4).grown(4), kWhite);
  return img;
}

Image editMark() {
  const int side = 80;
  Image img(side, side);
  // Turns a point of a pencil lying along the x axis by -45 degrees round the image's middle. The
  // tip (-34, 0) lands near (16, 64), at the lower left because y grows downwards.
  auto rot = [](double x, double y) {
    double a = -kPi / 4;
    return Point{40 + x * std::cos(a) - y * std::sin(a), 40 + x * std::sin(a) + y * std::cos(a)};
  };
  Shape body = Shape::polygon({rot(-22, -8), rot(18, -8), rot(18, 8), rot(-22, 8)});
  Shape tip = Shape::polygon({rot(-22, -8), rot(-34, 0), rot(-22, 8)});
  Shape cap = Shape::polygon({rot(18, -8), rot(28, -8), rot(28, 8), rot(18, 8)});
  // One shadow is cast for the three parts together, before any is filled, so that no part throws
  // a shadow on its neighbour.
  shadow(img, body.unite(tip).unite(cap), 1, 2, 3, 0.5);
  fill(img, body, Fill::solid(palette::gold));
  fill(img, tip, Fill::solid(palette::ivory));
  // The lead is a smaller triangle with the same point as the wooden tip, so it must be painted
  // after it.
  fill(img, Shape::polygon({rot(-29, -3), rot(-34, 0), rot(-29, 3)}), Fill::solid(palette::pip));
  fill(img, cap, Fill::solid(palette::noRed));
  return img;
}

// The stage buttons: frame 0 locked (grey with a padlock), frame 1 open (an ivory square).
std::vector<Image> stageFrames() {
  const int side = 220;
  Point c{side / 2.0, side / 2.0};
  Shape body = Shape::roundRect(14, 14, side - 28, side - 28, 34);
  Image open(side, side);
  shadow(open, body, 0, 4, 10, 0.5);
  fill(open, body, Fill::vertical(palette::ivoryLight, 14, palette::ivoryShade, side - 14));
  // The translucent line lies 8 pixels inside the edge; the opaque border follows on the edge
  // itself.
  fill(open, body.grown(-8).outline(3), Fill::solid(Colour{175, 162, 131, 160}));
  fill(open, body.outline(2), Fill::solid(palette::ivoryEdge));
  Image locked(side, side);
  shadow(locked, body, 0, 4, 10, 0.5);
  fill(locked, body, Fill::vertical(Colour::hex(0x6F7673), 14, Colour::hex(0x4B504E), side - 14));
  fill(locked, body.outline(2), Fill::solid(Colour::hex(0x2E3331)));
  fill(locked, padlockShackle({c.x, c.y + 6}, 120, false), Fill::solid(palette::ivoryShade));
  fill(locked, padlockBody({c.x, c.y + 6}, 120), Fill::solid(palette::ivoryShade));
  // The keyhole is not cut out but painted over the padlock in the darker colour of the locked
  // background.
  fill(locked, Shape::circle({c.x, c.y + 26}, 7), Fill::solid(Colour::hex(0x4B504E)));
  // The order here fixes the frame numbers, whatever order the two were painted in.
  return {locked, open};
}

Image stageCurrent() {
  const int side = 260;
  Image img(side, side);
  Shape ring = Shape::roundRect(14, 14, side - 28, side - 28, 44);
  // A wide gold band goes down first and a narrower pale line over it. The inside stays
  // transparent; at equal scale the ring's 232 pixel square leaves 20 pixels on each side of the
  // stage button's 192.
  fill(img, ring.outline(10), Fill::solid(palette::gold), 6);
  fill(img, ring.outline(5), Fill::solid(Colour{255, 236, 170, 255}));
  return img;
}

// A round holder behind the rules or players picture.
Image holder(Colour base) {
  const int side = 240;
  Image img(side, side);
  Point c{side / 2.0, side / 2.0};
  // A radius of 108 in a 240 picture leaves 12 pixels around the disc for its shadow.
  shadow(img, Shape::circle(c, 108), 0, 4, 10, 0.5);
  fill(img, Shape::circle(c, 108), Fill::radial(lighter(base, 0.2), {c.x, c.y - 30}, 130, darker(base, 0.3)));
  fill(img, Shape::circle(c, 108).grown(-6).outline(4), Fill::solid(palette::brass));
  return img;
}

}  // namespace

void paintButtonArt(PictureList& out, TextRaster& text) {
  out.push_back(centred("Spr_button_ok", {okButton()}));
  out.push_back(centred("Spr_button_no", {noButton()}));
  out.push_back(centred("Spr_button_paste", {pasteButton()}));
  // The pills are larger than the lettering pictures of the same name ending: 460 by 150 here
  // against 420 by 110 there. Keep that margin when resizing either.
  out.push_back(centred("Spr_button_vsCPU", {pillButton(460, 150, palette::okGreen)}));
  out.push_back(centred("Spr_button_online", {pillButton(460, 150, palette::blue)}));
  out.push_back(centred("Spr_button_createRoom", {pillButton(460, 150, palette::goldDark)}));
  out.push_back(centred("Spr_button_search", {pillButton(300, 110, palette::blue)}));
  out.push_back(centred("Spr_button_refresh", {pillButton(300, 110, palette::okGreen)}));
  out.push_back(centred("Spr_button_startRequest", {pillButton(360, 130, palette::okGreen)}));
  // The origin is x 0 and y 60, half of the tab's height of 120; a new height needs a new value
  // here.
  out.push_back(anchored("Spr_button_back", {backButton()}, 0, 60));
  out.push_back(centred("Spr_button_sound", soundFrames()));
  out.push_back(centred("Spr_button_credits", {iconButton(160, palette::goldDark, Shape::star({80, 82}, 46, 19, 5, 0))}));
  out.push_back(centred("Spr_button_social", {iconButton(160, palette::blue, twoPeople({80, 84}, 110))}));
  out.push_back(centred("Spr_button_history", {iconButton(160, palette::okGreen, clockFace({80, 80}, 110))}));
  out.push_back(centred("Spr_button_chat", {iconButton(200, palette::okGreen, chatBubble({100, 104}, 130))}));
  out.push_back(centred("Spr_button_editPhoto", {iconButton(160, palette::blue, camera({80, 80}, 110))}));
  out.push_back(centred("Spr_button_help", {textButton(160, palette::okGreen, "?", text)}));
  out.push_back(centred("Spr_button_settings", {iconButton(160, palette::grey, gear({80, 80}, 120))}));
  out.push_back(centred("Spr_button_email", {iconButton(160, palette::noRed, envelope({80, 80}, 110))}));
  out.push_back(centred("Spr_button_statistics", {iconButton(160, palette::goldDark, podium({80, 84}, 110))}));
  out.push_back(centred("Spr_button_gallery", {galleryButton()}));
  out.push_back(centred("Spr_button_arrow", {ageArrow()}));
  out.push_back(centred("Spr_icon_edit", {editMark()}));
  out.push_back(centred("Spr_stage_button", stageFrames()));
  out.push_back(centred("Spr_stage_current", {stageCurrent()}));
  out.push_back(centred("Spr_rules_holder", {holder(palette::felt)}));
  out.push_back(centred("Spr_players_holder", {holder(palette::blue)}));
}

}  // namespace qv::art
