/*
 * Paints shapes described by signed distance functions, which are negative inside, and edits
 * finished images. A Shape pairs such a function with a box around it, and combining shapes wraps
 * copies of their functions in a new one. To paint, fill walks the pixels of the box, turns each
 * distance into coverage, takes the colour from the Fill and passes both to blendOver; shadow is a
 * blurred black fill, and blit blends ready pixels the same way. Pixel centres lie at half
 * coordinates, y grows downwards, and colours are stored unmultiplied by alpha. Distances must
 * never overstate how far the edge is, as fill skips pixels by them.
 */
#include "game/art/paint.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qv::art {
namespace {

constexpr double kPi = 3.14159265358979323846;

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

std::uint8_t toByte(double v) {
  // Clamping before adding the half keeps the largest value at 255.5, which truncates to 255
  // instead of leaving the byte's range.
  return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0) + 0.5);
}

double length(double x, double y) { return std::sqrt(x * x + y * y); }

Box unionBox(const Box& a, const Box& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

Box grownBox(const Box& b, double amount) {
  return {b.left - amount, b.top - amount, b.right + amount, b.bottom + amount};
}

// Coverage of a pixel whose centre lies at signed distance d from the edge.
double coverage(double d, double softness) {
  // A sharp edge is a ramp one pixel wide: d = -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
  if (softness <= 1.0) return clamp01(0.5 - d);
  // A soft edge spreads over softness pixels with a smooth start and end. With softness 6, d = -3
  // gives 1, d = 1.5 gives about 0.16 and d = 3 gives 0.
  double t = clamp01(0.5 - d / softness);
  return t * t * (3 - 2 * t);
}

}  // namespace

Fill Fill::solid(Colour c) {
  Fill f;
  f.a = f.b = c;
  return f;
}

Fill Fill::vertical(Colour top, double y0, Colour bottom, double y1) {
  Fill f;
  f.kind = Kind::Linear;
  f.a = top;
  f.b = bottom;
  f.p0 = {0, y0};
  f.p1 = {0, y1};
  return f;
}

Fill Fill::horizontal(Colour left, double x0, Colour right, double x1) {
  Fill f;
  f.kind = Kind::Linear;
  f.a = left;
  f.b = right;
  f.p0 = {x0, 0};
  f.p1 = {x1, 0};
  return f;
}

Fill Fill::radial(Colour inner, Point centre, double radius, Colour outer) {
  Fill f;
  f.kind = Kind::Radial;
  f.a = inner;
  f.b = outer;
  f.p0 = centre;
  // A radius of zero or less becomes 1, because at() divides by it.
  f.radius = radius > 0 ? radius : 1;
  return f;
}

Colour Fill::at(double x, double y) const {
  switch (kind) {
    case Kind::Solid:
      return a;
    case Kind::Linear: {
      double ex = p1.x - p0.x, ey = p1.y - p0.y;
      double len2 = ex * ex + ey * ey;
      // Projects the point onto the line from p0 to p1. For a vertical fill from 0 to 220, y = 55
      // gives t = 0.25. When both ends coincide t is 0 and the fill is plain a; beyond the ends
      // the clamp holds the end colour.
      double t = len2 > 0 ? ((x - p0.x) * ex + (y - p0.y) * ey) / len2 : 0;
      return mix(a, b, clamp01(t));
    }
    case Kind::Radial:
      return mix(a, b, clamp01(length(x - p0.x, y - p0.y) / radius));
  }
  return a;
}

Shape Shape::circle(Point c, double r) {
  return Shape([c, r](double x, double y) { return length(x - c.x, y - c.y) - r; },
               {c.x - r, c.y - r, c.x + r, c.y + r});
}

Shape Shape::ellipse(Point c, double rx, double ry) {
  // Scaling by the smaller radius gives a bound, not the true distance, but one that never
  // overstates it. With radii 40 and 20, a point 60 to the right of the centre gets (1.5 - 1) * 20
  // = 10 though the edge is 20 away. Both radii must be above zero, as they are divisors.
  double m = std::min(rx, ry);
  return Shape(
      [c, rx, ry, m](double x, double y) {
        return (length((x - c.x) / rx, (y - c.y) / ry) - 1.0) * m;
      },
      {c.x - rx, c.y - ry, c.x + rx, c.y + ry});
}

Shape Shape::roundRect(double x, double y, double w, double h, double radius) {
  // The radius is held to half the shorter side, so hx and hy below cannot go negative.
  double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
  double cx = x + w / 2, cy = y + h / 2, hx = w / 2 - r, hy = h / 2 - r;
  return Shape(
      [=](double px, double py) {
        // Measures from an inner rectangle drawn in by r on each side, then takes r off again,
        // which rounds the corners. For 100 by 40 with r = 10 the centre has qx = -40 and qy =
        // -10, so the result is -10 - 10 = -20, the way to the nearest side.
        double qx = std::abs(px - cx) - hx, qy = std::abs(py - cy) - hy;
        double outside = length(std::max(qx, 0.0), std::max(qy, 0.0));
        return outside + std::min(std::max(qx, qy), 0.0) - r;
      },
      {x, y, x + w, y + h});
}

Shape Shape::capsule(Point a, Point b, double r) {
  return Shape(
      [a, b, r](double x, double y) {
        double ex = b.x - a.x, ey = b.y - a.y, wx = x - a.x, wy = y - a.y;
        double len2 = ex * ex + ey * ey;
        // Finds the nearest point of the segment; when a and b coincide, t stays 0 and the capsule
        // is a circle.
        double t = len2 > 0 ? clamp01((wx * ex + wy * ey) / len2) : 0;
        return length(wx - ex * t, wy - ey * t) - r;
      },
      {std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
       std::max(a.y, b.y) + r});
}

Shape Shape::polygon(std::vector<Point> v) {
  // Starts inside out so that the first point sets all four sides. With no points it stays so, and
  // fill visits no pixel.
  Box box{1e9, 1e9, -1e9, -1e9};
  for (const Point& p : v) box = unionBox(box, {p.x, p.y, p.x, p.y});
  return Shape(
      [v = std::move(v)](double x, double y) {
        if (v.empty()) return 1e9;
        // Holds the squared distance; the root is taken once, after all edges.
        double d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
        double s = 1;
        // j trails i by one and starts at the last point, so the polygon closes itself.
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
          double ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
          double wx = x - v[i].x, wy = y - v[i].y;
          double len2 = ex * ex + ey * ey;
          double t = len2 > 0 ? clamp01((wx * ex + wy * ey) / len2) : 0;
          double bx = wx - ex * t, by = wy - ey * t;
          d = std::min(d, bx * bx + by * by);
          bool c1 = y >= v[i].y, c2 = y < v[j].y, c3 = ex * wy > ey * wx;
          // Each edge crossed by a ray to one side flips the sign, so the points may run in either
          // direction. Testing one end with >= and the other with < counts a shared corner once.
          if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
      },
      box);
}

Shape Shape::star(Point c, double outer, double inner, int points, double rotationDeg) {
  std::vector<Point> v;
  int n = std::max(points, 2) * 2;
  for (int i = 0; i < n; ++i) {
    // For five points n is 10, so tips and notches alternate every 36 degrees. The -90 puts the
    // first tip straight up.
    double a = (rotationDeg - 90 + 180.0 * i / (n / 2)) * kPi / 180;
    double r = i % 2 == 0 ? outer : inner;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return polygon(std::move(v));
}

Shape Shape::outline(double width) const {
  Distance d = distance_;
  double h = width / 2;
  // The line is centred on the edge: width 4 covers 2 pixels inside and 2 outside, and the box
  // grows by that half.
  return Shape([d, h](double x, double y) { return std::abs(d(x, y)) - h; }, grownBox(box_, h));
}

Shape Shape::grown(double amount) const {
  Distance d = distance_;
  // A negative amount shrinks the shape but not its box, which may be too large but must never be
  // too small.
  return Shape([d, amount](double x, double y) { return d(x, y) - amount; },
               grownBox(box_, std::max(amount, 0.0)));
}

Shape Shape::moved(double dx, double dy) const {
  Distance d = distance_;
  return Shape([d, dx, dy](double x, double y) { return d(x - dx, y - dy); },
               {box_.left + dx, box_.top + dy, box_.right + dx, box_.bottom + dy});
}

Shape Shape::unite(const Shape& other) const {
  Distance a = distance_, b = other.distance_;
  // The minimum is zero only on the outer contour, so an outline of the union does not show the
  // edges buried inside it.
  return Shape([a, b](double x, double y) { return std::min(a(x, y), b(x, y)); },
               unionBox(box_, other.box_));
}

Shape Shape::subtract(const Shape& other) const {
  Distance a = distance_, b = other.distance_;
  // Negating b turns it inside out. Cutting away can only make the shape smaller, so its own box
  // still holds.
  return Shape([a, b](double x, double y) { return std::max(a(x, y), -b(x, y)); }, box_);
}

Shape Shape::intersect(const Shape& other) const {
  Distance a = distance_, b = other.distance_;
  Box box{std::max(box_.left, other.box_.left), std::max(box_.top, other.box_.top),
          std::min(box_.right, other.box_.right), std::min(box_.bottom, other.box_.bottom)};
  return Shape([a, b](double x, double y) { return std::max(a(x, y), b(x, y)); }, box);
}

void blendOver(Colour& dst, Colour c, double cov) {
  float sa = c.a * (1.0f / 255.0f) * static_cast<float>(cov > 1 ? 1 : cov);
  if (sa <= 0) return;
  // A nearly opaque source, or an empty target, needs no mixing: the source colour is stored as it
  // is, with its alpha scaled by coverage.
  if (sa >= 0.999f || dst.a == 0) {
    dst = {c.r, c.g, c.b, static_cast<std::uint8_t>(sa * 255.0f + 0.5f)};
    return;
  }
  // An opaque target stays exactly opaque. White at half coverage over black gives 127.5 + 0.5 =
  // 128.
  if (dst.a == 255) {
    float k = 1 - sa;
    dst = {static_cast<std::uint8_t>(c.r * sa + dst.r * k + 0.5f), static_cast<std::uint8_t>(c.g * sa + dst.g * k + 0.5f),
           static_cast<std::uint8_t>(c.b * sa + dst.b * k + 0.5f), 255};
    return;
  }
  // Both translucent: each colour is weighted by its share of the joint alpha. Half over half
  // gives an alpha of about 0.75, two thirds of it from the source. oa cannot be zero, since sa is
  // above zero here.
  float keep = dst.a * (1.0f / 255.0f) * (1 - sa);
  float oa = sa + keep;
  float ks = sa / oa, kd = keep / oa;
  dst = {static_cast<std::uint8_t>(c.r * ks + dst.r * kd + 0.5f), static_cast<std::uint8_t>(c.g * ks + dst.g * kd + 0.5f),
         static_cast<std::uint8_t>(c.b * ks + dst.b * kd + 0.5f), static_cast<std::uint8_t>(oa * 255.0f + 0.5f)};
}

void fill(Image& image, const Shape& shape, const Fill& paint, double softness, double opacity) {
  if (image.empty() || opacity <= 0) return;
  // At least one pixel, so the box and the skips below leave room for the ramp of a sharp edge.
  double reach = std::max(softness, 1.0);
  Box b = grownBox(shape.box(), reach);
  int x0 = std::max(0, static_cast<int>(std::floor(b.left)));
  int y0 = std::max(0, static_cast<int>(std::floor(b.top)));
  int x1 = std::min(image.width() - 1, static_cast<int>(std::ceil(b.right)));
  int y1 = std::min(image.height() - 1, static_cast<int>(std::ceil(b.bottom)));
  const bool solid = paint.kind == Fill::Kind::Solid;
  Colour* px = image.data();
  for (int y = y0; y <= y1; ++y) {
    Colour* row = px + static_cast<std::size_t>(y) * image.width();
    double cy = y + 0.5;
    for (int x = x0; x <= x1;) {
      double cx = x + 0.5;
      double d = shape.distance(cx, cy);
      // Distances never overstate the way to the edge, so whole runs of pixels that are
      // surely outside (skipped) or surely inside (full coverage) need no more evaluations.
      if (d > reach) {
        // With d = 25.3 and reach 1 this jumps 24 pixels. The minimum of 1 keeps the loop moving
        // when the difference is below a pixel.
        x += std::max(1, static_cast<int>(d - reach));
        continue;
      }
      if (d < -reach) {
        // The run stops at x1 + 1, so a deep interior distance cannot write past the clipped row.
        int run = std::min(x1 + 1, x + std::max(1, static_cast<int>(-d - reach)));
        for (; x < run; ++x) blendOver(row[x], solid ? paint.a : paint.at(x + 0.5, cy), opacity);
        continue;
      }
      double cov = coverage(d, softness);
      if (cov > 0) blendOver(row[x], solid ? paint.a : paint.at(cx, cy), cov * opacity);
      ++x;
    }
  }
}

void shadow(Image& image, const Shape& shape, double dx, double dy, double blur, double opacity) {
  fill(image, shape.moved(dx, dy), Fill::solid(Colour{0, 0, 0, 255}), blur, opacity);
}

void blit(Image& dst, const Image& src, int x, int y, double opacity) {
  for (int sy = 0; sy < src.height(); ++sy) {
    int dy = y + sy;
    if (dy < 0 || dy >= dst.height()) continue;
    for (int sx = 0; sx < src.width(); ++sx) {
      int dx = x + sx;
      if (dx < 0 || dx >= dst.width()) continue;
      Colour c = src.at(sx, sy);
      if (c.a == 0) continue;
      blendOver(dst.data()[static_cast<std::size_t>(dy) * dst.width() + dx], c, opacity);
    }
  }
}

void blitCentred(Image& dst, const Image& src, double cx, double cy, double opacity) {
  // Rounds to a whole pixel: a picture 57 wide centred at 100 starts at 71.5, which becomes 72.
  blit(dst, src, static_cast<int>(std::lround(cx - src.width() / 2.0)),
       static_cast<int>(std::lround(cy - src.height() / 2.0)), opacity);
}

namespace {

// Premultiplied accumulation so transparent pixels do not darken edges.
struct Accum {
  double r = 0, g = 0, b = 0, a = 0;
  void add(Colour c, double w) {
    double wa = w * c.a;
    r += c.r * wa;
    g += c.g * wa;
    b += c.b * wa;
    a += wa;
  }
  Colour result(double weight) const {
    if (a <= 0 || weight <= 0) return {0, 0, 0, 0};
    // Colour is divided by the summed alpha, alpha by the full weight. An opaque red pixel
    // averaged with a transparent one stays pure red at alpha 128.
    return {toByte(r / a), toByte(g / a), toByte(b / a), toByte(a / weight)};
  }
};

// Averages the source area under each target pixel. From 3 pixels to 2, fx is 1.5, so the first
// target takes source 0 whole and half of source 1.
Image shrunk(const Image& src, int w, int h) {
  Image out(w, h);
  double fx = static_cast<double>(src.width()) / w, fy = static_cast<double>(src.height()) / h;
  for (int y = 0; y < h; ++y) {
    double sy0 = y * fy, sy1 = (y + 1) * fy;
    for (int x = 0; x < w; ++x) {
      double sx0 = x * fx, sx1 = (x + 1) * fx;
      Accum acc;
      double weight = 0;
      for (int sy = static_cast<int>(sy0); sy < std::min(src.height(), static_cast<int>(std::ceil(sy1))); ++sy) {
        double wy = std::min(sy1, sy + 1.0) - std::max(sy0, static_cast<double>(sy));
        for (int sx = static_cast<int>(sx0); sx < std::min(src.width(), static_cast<int>(std::ceil(sx1))); ++sx) {
          double wx = std::min(sx1, sx + 1.0) - std::max(sx0, static_cast<double>(sx));
          acc.add(src.at(sx, sy), wx * wy);
          weight += wx * wy;
        }
      }
      out.set(x, y, acc.result(weight));
    }
  }
  return out;
}

Image bilinear(const Image& src, int w, int h) {
  Image out(w, h);
  for (int y = 0; y < h; ++y) {
    // Maps pixel centre to pixel centre. From 2 pixels to 4, the first lands at -0.25, between -1
    // and 0; the clamp in at() turns both into 0, so the border pixel repeats.
    double sy = (y + 0.5) * src.height() / h - 0.5;
    int y0 = static_cast<int>(std::floor(sy));
    double ty = sy - y0;
    for (int x = 0; x < w; ++x) {
      double sx = (x + 0.5) * src.width() / w - 0.5;
      int x0 = static_cast<int>(std::floor(sx));
      double tx = sx - x0;
      auto at = [&](int px, int py) {
        return src.at(std::clamp(px, 0, src.width() - 1), std::clamp(py, 0, src.height() - 1));
      };
      Accum acc;
      acc.add(at(x0, y0), (1 - tx) * (1 - ty));
      acc.add(at(x0 + 1, y0), tx * (1 - ty));
      acc.add(at(x0, y0 + 1), (1 - tx) * ty);
      acc.add(at(x0 + 1, y0 + 1), tx * ty);
      out.set(x, y, acc.result(1.0));
    }
  }
  return out;
}

}  // namespace

Image resized(const Image& src, int w, int h) {
  if (src.empty() || w <= 0 || h <= 0) return Image(std::max(w, 0), std::max(h, 0));
  if (w == src.width() && h == src.height()) return src;
  // Area averaging is used only when neither side grows; a picture stretched one way and squeezed
  // the other goes through bilinear.
  if (w <= src.width() && h <= src.height()) return shrunk(src, w, h);
  return bilinear(src, w, h);
}

Image fitted(const Image& src, int w, int h) {
  if (src.empty()) return src;
  // The cap of 1 means small pictures are never enlarged. A 300 by 100 picture in a 150 by 100
  // frame gets 0.5 and becomes 150 by 50.
  double s = std::min({1.0, static_cast<double>(w) / src.width(),
                       static_cast<double>(h) / src.height()});
  if (s >= 1.0) return src;
  return resized(src, std::max(1, static_cast<int>(std::lround(src.width() * s))),
                 std::max(1, static_cast<int>(std::lround(src.height() * s))));
}

Image tinted(const Image& src, Colour c) {
  Image out = src;
  Colour* p = out.data();
  for (int i = 0; i < out.width() * out.height(); ++i) p[i] = {c.r, c.g, c.b, p[i].a};
  return out;
}

Image rotated90(const Image& src) {
  Image out(src.height(), src.width());
  // A quarter turn anticlockwise: the right edge of the source becomes the top row, and width and
  // height swap.
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) out.set(y, src.width() - 1 - x, src.at(x, y));
  return out;
}

Image mirrored(const Image& src) {
  Image out(src.width(), src.height());
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) out.set(src.width() - 1 - x, y, src.at(x, y));
  return out;
}

PixelBox inkBox(const Image& image, int threshold) {
  // Starts inside out, with inclusive bounds; if no pixel is above the threshold it is returned
  // like that, with right and bottom at -1.
  PixelBox b{image.width(), image.height(), -1, -1};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.at(x, y).a > threshold) {
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, x);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

Image strip(const std::vector<Image>& frames) {
  if (frames.empty()) return Image();
  // The first frame sets the cell size. Larger frames lose their right and bottom parts; smaller
  // ones sit in the top left of their cell.
  int w = frames.front().width(), h = frames.front().height();
  Image out(w * static_cast<int>(frames.size()), h);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Image& f = frames[i];
    int cw = std::min(w, f.width());
    for (int y = 0; y < std::min(h, f.height()); ++y)
      std::copy_n(f.data() + static_cast<std::size_t>(y) * f.width(), cw,
                  out.data() + static_cast<std::size_t>(y) * out.width() + i * w);
  }
  return out;
}

Image frameOf(const Image& s, int frames, int index) {
  if (frames <= 0 || index < 0 || index >= frames) return Image();
  // The division drops any columns left over on the right. A strip 600 wide with 3 frames gives
  // columns 200 to 399 for index 1.
  int w = s.width() / frames;
  Image out(w, s.height());
  for (int y = 0; y < s.height(); ++y)
    std::copy_n(s.data() + static_cast<std::size_t>(y) * s.width() + index * w, w,
                out.data() + static_cast<std::size_t>(y) * w);
  return out;
}

Colour mix(Colour a, Colour b, double t) {
  float f = static_cast<float>(clamp01(t));
  // The difference is taken as int, so it may be negative: from 100 to 50 at 0.5 gives 75.5,
  // stored as 75.
  auto m = [f](std::uint8_t p, std::uint8_t q) { return static_cast<std::uint8_t>(p + (q - p) * f + 0.5f); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// The target carries c's own alpha, so only the colour moves, as in darker.
Colour lighter(Colour c, double amount) { return mix(c, Colour{255, 255, 255, c.a}, amount); }

Colour darker(Colour c, double amount) { return mix(c, Colour{0, 0, 0, c.a}, amount); }

}  // namespace qv::art
