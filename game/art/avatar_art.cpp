/*
 * Paints the four player portraits and three robot seats as 200 by 200 pictures and adds them to
 * the list under numbered names. Both painters work back to front on one image: the background
 * disc first, then shoulders, head and face, each fill covering part of the one before, so the
 * order of the fills is part of the drawing. What reaches towards the rim is cut to the same disc.
 */
#include "game/art/art_painters.h"
#include "game/art/art_parts.h"
#include "game/art/palette.h"

namespace qv::art {
namespace {

constexpr int kSide = 200;
const Point kCentre{kSide / 2.0, kSide / 2.0};

struct Person {
  Colour background;
  Colour skin;
  Colour hair;
  Colour shirt;
  int hairStyle;  // 0 short, 1 long, 2 curly, 3 cap
};

// The radius is 99, one pixel short of the image's half side, which leaves room for a smooth edge.
Shape disc() { return Shape::circle(kCentre, kSide / 2.0 - 1); }

// Avatars are discs: the badge ring hides their edge whatever the badge's size.
Image person(const Person& p) {
  Image img(kSide, kSide);
  Shape d = disc();
  fill(img, d, Fill::radial(lighter(p.background, 0.25), {kCentre.x, 70}, 130, darker(p.background, 0.2)));
  Point head{kCentre.x, 92};
  // Long hair goes in before the shoulders and face so that it hangs behind both; it spans y 52 to
  // 162, while the head ends at 140.
  if (p.hairStyle == 1)
    fill(img, Shape::roundRect(head.x - 50, head.y - 40, 100, 110, 46).intersect(d), Fill::solid(p.hair));
  fill(img, Shape::ellipse({kCentre.x, 196}, 72, 52).intersect(d), Fill::vertical(p.shirt, 150, darker(p.shirt, 0.25), 200));
  fill(img, Shape::roundRect(head.x - 13, head.y + 30, 26, 26, 8), Fill::solid(darker(p.skin, 0.12)));
  fill(img, Shape::ellipse(head, 42, 48), Fill::vertical(lighter(p.skin, 0.1), head.y - 48, p.skin, head.y + 48));
  switch (p.hairStyle) {
    case 0:
    // Long hair shares the short style's fringe. The ellipse cut away sits 10 pixels right of
    // centre, so the fringe is lopsided.
    case 1:
      fill(img, Shape::ellipse({head.x, head.y - 30}, 46, 26).subtract(Shape::ellipse({head.x + 10, head.y - 6}, 40, 22)), Fill::solid(p.hair));
      break;
    case 2:
      // Seven overlapping curls follow a parabola: the middle one is at y 52, the outer ones (i =
      // -3 and 3) at 52 + 9 x 1.6 = 66.4.
      for (int i = -3; i <= 3; ++i)
        fill(img, Shape::circle({head.x + i * 13.0, head.y - 40 + (i * i) * 1.6}, 15), Fill::solid(p.hair));
      break;
    default:
      // Any style other than 0, 1 or 2 gets the cap. Its dome is cut flat at y 70, and the peak, y
      // 62 to 72, covers that cut on the right.
      fill(img, Shape::ellipse({head.x, head.y - 28}, 46, 24).intersect(Shape::roundRect(0, 0, kSide, head.y - 22, 0)), Fill::solid(p.hair));
      fill(img, Shape::roundRect(head.x - 6, head.y - 30, 62, 10, 5), Fill::solid(darker(p.hair, 0.2)));
      break;
  }
  for (int e = -1; e <= 1; e += 2) {
    fill(img, Shape::ellipse({head.x + e * 16.0, head.y + 2}, 5, 6.5), Fill::solid(palette::pip));
    fill(img, Shape::circle({head.x + e * 16.0 + 1.5, head.y}, 1.6), Fill::solid(palette::white));
  }
  // Only the part of the ring below y 112 is kept, which turns a full circle round (100, 102) into
  // a smile.
  fill(img, Shape::circle({head.x, head.y + 10}, 22).outline(4.5).intersect(Shape::roundRect(head.x - 30, head.y + 20, 60, 20, 0)),
       Fill::solid(darker(p.skin, 0.55)));
  fill(img, Shape::circle({head.x - 28, head.y + 18}, 7), Fill::solid(Colour{230, 120, 110, 90}));
  fill(img, Shape::circle({head.x + 28, head.y + 18}, 7), Fill::solid(Colour{230, 120, 110, 90}));
  return img;
}

// A CPU seat: a friendly robot in the seat's colour.
Image robot(Colour colour) {
  Image img(kSide, kSide);
  Shape d = disc();
  fill(img, d, Fill::radial(lighter(colour, 0.35), {kCentre.x, 70}, 130, darker(colour, 0.35)));
  Colour metal = Colour::hex(0xD8DEDB), metalDark = Colour::hex(0x8E9894);
  fill(img, Shape::capsule({100, 30}, {100, 52}, 4), Fill::solid(metalDark));
  fill(img, Shape::circle({100, 28}, 9), Fill::solid(colour));
  fill(img, Shape::ellipse({100, 200}, 70, 46).intersect(d), Fill::vertical(metal, 160, metalDark, 200));
  Shape head = Shape::roundRect(46, 52, 108, 92, 26);
  shadow(img, head, 0, 3, 6, 0.4);
  fill(img, head, Fill::vertical(metal, 52, metalDark, 144));
  fill(img, Shape::roundRect(58, 70, 84, 44, 16), Fill::solid(Colour::hex(0x1C2422)));
  for (int e = -1; e <= 1; e += 2) {
    fill(img, Shape::circle({100 + e * 20.0, 92}, 9), Fill::solid(lighter(colour, 0.3)));
    // Alpha 60 lets the eye show through this wider disc, so it tints the visor around the eye.
    fill(img, Shape::circle({100 + e * 20.0, 92}, 14), Fill::solid(Colour{colour.r, colour.g, colour.b, 60}), 6);
  }
  fill(img, Shape::roundRect(78, 124, 44, 8, 4), Fill::solid(metalDark));
  fill(img, Shape::roundRect(38, 84, 10, 28, 4).unite(Shape::roundRect(152, 84, 10, 28, 4)), Fill::solid(colour));
  return img;
}

}  // namespace

void paintAvatarArt(PictureList& out) {
  // The values are positional and must follow the field order of Person; the last one gives each
  // portrait a different hair style.
  const Person people[4] = {
      {palette::blue, Colour::hex(0xF2C9A0), Colour::hex(0x4A2E1C), palette::okGreen, 0},
      {palette::pink, Colour::hex(0xE8B48A), Colour::hex(0x2B1B12), palette::yellow, 1},
      {palette::okGreen, Colour::hex(0xA86E4A), Colour::hex(0x1A1210), palette::noRed, 2},
      {palette::yellow, Colour::hex(0xF5D2B0), Colour::hex(0xC7702E), palette::blue, 3},
  };
  for (int i = 0; i < 4; ++i) out.push_back(centred("Spr_profile_" + std::to_string(i + 1), {person(people[i])}));
  out.push_back(centred("Spr_cpu_1", {robot(palette::okGreen)}));
  out.push_back(centred("Spr_cpu_2", {robot(palette::pink)}));
  out.push_back(centred("Spr_cpu_3", {robot(palette::yellow)}));
}

}  // namespace qv::art
