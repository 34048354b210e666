/*
 * Composes the shared looks of the kit from shapes and fills: four functions paint a finished
 * Image, and six return a bare Shape for the caller to fill. Images are built from back to front,
 * and a later fill lies over an earlier one, so swapping steps changes the look. Most measures are
 * fractions of the given size, and y grows downwards.
 */
#include "game/art/art_parts.h"

#include <algorithm>

#include "game/art/palette.h"

namespace qv::art {

Image panel(int w, int h, double radius, int margin) {
  Image img(w, h);
  // The margin is the room left for the shadow: with w 200, h 100 and margin 12 the body spans 12
  // to 188 across and 12 to 88 down. Both sides must exceed twice the margin, or no body is left.
  Shape body = Shape::roundRect(margin, margin, w - 2 * margin, h - 2 * margin, radius);
  shadow(img, body, 0, 4, margin * 1.2, 0.55);
  fill(img, body, Fill::vertical(palette::panelTop, margin, palette::panelBottom, h - margin));
  fill(img, Shape::roundRect(margin, margin, w - 2 * margin, (h - 2 * margin) * 0.35, radius),
       Fill::vertical(Colour{255, 255, 255, 22}, margin, Colour{255, 255, 255, 0}, margin + (h - 2 * margin) * 0.35));
  fill(img, body.grown(-9).outline(2.5), Fill::solid(palette::brass));
  fill(img, body.outline(2), Fill::solid(Colour{8, 26, 18, 255}));
  return img;
}

Image roundButton(int side, Colour base) {
  Image img(side, side);
  Point c{side / 2.0, side / 2.0};
  // Leaves 6 % of the side free all round for the shadow: side 100 gives r = 44.
  double r = side / 2.0 - side * 0.06;
  shadow(img, Shape::circle(c, r), 0, side * 0.02, side * 0.05, 0.5);
  fill(img, Shape::circle(c, r), Fill::vertical(lighter(base, 0.25), c.y - r, darker(base, 0.25), c.y + r));
  fill(img, Shape::circle(c, r).grown(-side * 0.025).outline(side * 0.02), Fill::solid(Colour{255, 255, 255, 90}));
  fill(img, Shape::ellipse({c.x, c.y - r * 0.45}, r * 0.68, r * 0.36),
       Fill::vertical(Colour{255, 255, 255, 90}, c.y - r * 0.8, Colour{255, 255, 255, 0}, c.y - r * 0.1));
  fill(img, Shape::circle(c, r).outline(side * 0.012), Fill::solid(darker(base, 0.5)));
  return img;
}

Image pillButton(int w, int h, Colour base) {
  Image img(w, h);
  double m = h * 0.08;
  // The radius is half the body's height, which makes both ends semicircles; this needs w to be at
  // least h. For h 100, m is 8, the body is 84 high and the radius 42.
  Shape body = Shape::roundRect(m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2);
  shadow(img, body, 0, h * 0.03, h * 0.08, 0.5);
  fill(img, body, Fill::vertical(lighter(base, 0.2), m, darker(base, 0.3), h - m));
  fill(img, Shape::roundRect(m * 2.2, m * 1.6, w - 4.4 * m, (h - 2 * m) * 0.42, (h - 2 * m) * 0.21),
       Fill::vertical(Colour{255, 255, 255, 85}, m, Colour{255, 255, 255, 0}, h * 0.5));
  fill(img, body.grown(-h * 0.03).outline(h * 0.025), Fill::solid(Colour{255, 255, 255, 70}));
  fill(img, body.outline(h * 0.02), Fill::solid(darker(base, 0.55)));
  return img;
}

Image rowBand(int w, int h, bool highlighted) {
  Image img(w, h);
  Shape band = Shape::roundRect(3, 4, w - 6, h - 8, 18);
  if (highlighted) {
    fill(img, band, Fill::horizontal(Colour{240, 194, 78, 120}, 0, Colour{217, 196, 142, 60}, w));
    fill(img, band.outline(3), Fill::solid(palette::gold));
  } else {
    fill(img, band, Fill::vertical(Colour{0, 0, 0, 70}, 4, Colour{0, 0, 0, 110}, h - 4));
    fill(img, band.outline(1.5), Fill::solid(Colour{217, 196, 142, 110}));
  }
  return img;
}

Shape checkSymbol(Point c, double s, double stroke) {
  // Both strokes share the point b, where their round ends join into a smooth corner. With s 100
  // around (0, 0) the mark runs from (-38, 2) down to (-10, 30) and up to (40, -30).
  Point a{c.x - s * 0.38, c.y + s * 0.02}, b{c.x - s * 0.1, c.y + s * 0.3}, e{c.x + s * 0.4, c.y - s * 0.3};
  return Shape::capsule(a, b, stroke / 2).unite(Shape::capsule(b, e, stroke / 2));
}

Shape crossSymbol(Point c, double s, double stroke) {
  double d = s * 0.32;
  return Shape::capsule({c.x - d, c.y - d}, {c.x + d, c.y + d}, stroke / 2)
      .unite(Shape::capsule({c.x + d, c.y - d}, {c.x - d, c.y + d}, stroke / 2));
}

Shape personSymbol(Point c, double s) {
  Shape head = Shape::circle({c.x, c.y - s * 0.22}, s * 0.2);
  // The rectangle cuts the shoulders flat at c.y + s / 2: for s 100 the ellipse would reach 66
  // below the centre, and the cut is at 50.
  Shape body = Shape::ellipse({c.x, c.y + s * 0.36}, s * 0.36, s * 0.3)
                   .intersect(Shape::roundRect(c.x - s, c.y - s * 0.05, 2 * s, s * 0.55, 0));
  return head.unite(body);
}

Shape padlockBody(Point c, double s) {
  return Shape::roundRect(c.x - s * 0.36, c.y - s * 0.05, s * 0.72, s * 0.52, s * 0.09);
}

Shape padlockShackle(Point c, double s, bool open) {
  double r = s * 0.22, t = s * 0.07;
  // For s 100 an open shackle moves 24 to the right, so its right leg stands at x = 46, beyond the
  // body's edge at 36.
  Point top{c.x + (open ? s * 0.24 : 0), c.y - s * 0.18};
  Shape arc = Shape::circle(top, r).outline(t * 2).intersect(
      Shape::roundRect(top.x - s, top.y - s, 2 * s, s, 0));
  Shape left = Shape::capsule({top.x - r, top.y}, {top.x - r, c.y - (open ? s * 0.12 : 0)}, t);
  // The leg ends at c.y, which is s * 0.05 below the top of padlockBody, so the two shapes overlap
  // when closed.
  Shape right = Shape::capsule({top.x + r, top.y}, {top.x + r, c.y}, t);
  return arc.unite(left).unite(right);
}

Shape arrowLeft(Point c, double s) {
  return Shape::polygon({{c.x - s * 0.45, c.y},
                         {c.x - s * 0.02, c.y - s * 0.4},
                         {c.x - s * 0.02, c.y - s * 0.16},
                         {c.x + s * 0.42, c.y - s * 0.16},
                         {c.x + s * 0.42, c.y + s * 0.16},
                         {c.x - s * 0.02, c.y + s * 0.16},
                         {c.x - s * 0.02, c.y + s * 0.4}})
      .grown(-s * 0.02)
      .grown(s * 0.02);
}

}  // namespace qv::art
