#pragma once

#include <functional>
#include <vector>

#include "engine/gfx/colour.h"
#include "engine/gfx/image.h"

// Anti-aliased painting into qv::Image: shapes are signed distance functions (negative
// inside), so edges, outlines and soft shadows all come from one coverage rule.
namespace qv::art {

struct Point {
  double x = 0;
  double y = 0;
};

struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

// A colour per position: solid, or a two-colour gradient.
struct Fill {
  enum class Kind { Solid, Linear, Radial };
  Kind kind = Kind::Solid;
  Colour a = colours::white;
  Colour b = colours::white;
  Point p0;
  Point p1;
  double radius = 1;

  static Fill solid(Colour c);
  // From colour `top` at y0 to colour `bottom` at y1 (clamped outside).
  static Fill vertical(Colour top, double y0, Colour bottom, double y1);
  static Fill horizontal(Colour left, double x0, Colour right, double x1);
  static Fill radial(Colour inner, Point centre, double radius, Colour outer);
  Colour at(double x, double y) const;
};

class Shape {
 public:
  using Distance = std::function<double(double, double)>;
  Shape(Distance distance, Box box) : distance_(std::move(distance)), box_(box) {}

  static Shape circle(Point centre, double radius);
  static Shape ellipse(Point centre, double rx, double ry);
  static Shape roundRect(double x, double y, double w, double h, double radius);
  // A thick segment with round ends.
  static Shape capsule(Point a, Point b, double radius);
  // Any simple polygon (even-odd inside test).
  static Shape polygon(std::vector<Point> points);
  // A regular star with `points` tips.
  static Shape star(Point centre, double outer, double inner, int points, double rotationDeg);

  // A band of `width` centred on this shape's edge.
  Shape outline(double width) const;
  // The shape grown (positive) or shrunk (negative) by `amount`.
  Shape grown(double amount) const;
  Shape moved(double dx, double dy) const;
  Shape unite(const Shape& other) const;
  Shape subtract(const Shape& other) const;
  Shape intersect(const Shape& other) const;

  double distance(double x, double y) const { return distance_(x, y); }
  const Box& box() const { return box_; }

 private:
  Distance distance_;
  Box box_;
};

// Source-over of `c` onto `dst` with extra coverage 0..1.
void blendOver(Colour& dst, Colour c, double coverage);

// Paints the shape. `softness` is the width of the edge ramp in pixels (1 is a crisp
// anti-aliased edge; larger values blur it, e.g. for shadows).
void fill(Image& image, const Shape& shape, const Fill& fill, double softness = 1.0,
          double opacity = 1.0);
// A soft drop shadow of the shape.
void shadow(Image& image, const Shape& shape, double dx, double dy, double blur, double opacity);

// `src` over `dst` with its top-left corner at (x, y).
void blit(Image& dst, const Image& src, int x, int y, double opacity = 1.0);
// `src` over `dst` centred on (cx, cy).
void blitCentred(Image& dst, const Image& src, double cx, double cy, double opacity = 1.0);
// A resampled copy (area average when shrinking, bilinear when growing).
Image resized(const Image& src, int w, int h);
// `src` scaled down (never up) to fit within w x h, keeping its proportions.
Image fitted(const Image& src, int w, int h);
// Every pixel's colour replaced by `c`, alpha kept.
Image tinted(const Image& src, Colour c);
// Turned a quarter counterclockwise (as drawn at angle 90).
Image rotated90(const Image& src);
// Mirrored left to right.
Image mirrored(const Image& src);
// The smallest box holding every pixel with alpha above `threshold`.
struct PixelBox {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
  bool empty() const { return right < left; }
};
PixelBox inkBox(const Image& image, int threshold = 8);

// Frames of equal size side by side, as sprites want them.
Image strip(const std::vector<Image>& frames);
// Frame `index` of a strip of `frames` frames.
Image frameOf(const Image& strip, int frames, int index);

// Colour helpers.
Colour mix(Colour a, Colour b, double t);
Colour lighter(Colour c, double amount);
Colour darker(Colour c, double amount);

}  // namespace qv::art
