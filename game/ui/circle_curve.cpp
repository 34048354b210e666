/*
 * Turns a ring description into corner points and hands them to the canvas. The band flag decides
 * both the order of the corners and the primitive that draws them, so the two functions must agree
 * on it.
 */
#include "game/ui/circle_curve.h"

#include <algorithm>
#include <cmath>

namespace qv::game {
namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180;

}  // namespace

void circleCurveVertices(const CircleCurve& c, Colour colour, double alpha,
                         std::vector<Vertex>& v) {
  const int b = std::max(c.segments, 3);
  // Degrees per segment: a full 360 in 40 segments gives 9.
  const double step = c.arcAngle / b;
  const double outer = c.radius + c.width / 2;
  const double inner = c.radius - c.width / 2;
  // The fraction is cut off, not rounded: alpha 0.5 on an opaque colour gives 127.
  Colour tint = colour.withAlpha(static_cast<std::uint8_t>(std::clamp(alpha, 0.0, 1.0) * colour.a));
  // Screen y grows downward, so counterclockwise angles subtract the sine.
  auto at = [&](double r, double degrees) {
    return Vertex{static_cast<float>(c.x + r * std::cos(degrees * kDegrees)),
                  static_cast<float>(c.y - r * std::sin(degrees * kDegrees)), tint};
  };
  v.clear();
  if (c.band) {
    // Inner and outer corners alternate, the outer one a step behind, so neighbouring triangles
    // share an edge. One opening corner, two per segment and two closing ones: 40 segments make
    // 83.
    v.reserve(2 * b + 3);
    v.push_back(at(inner, c.startAngle));
    for (int i = 1; i <= b; ++i) {
      v.push_back(at(outer, c.startAngle + step * (i - 1)));
      v.push_back(at(inner, c.startAngle + step * i));
    }
    v.push_back(at(outer, c.startAngle + c.arcAngle));
    v.push_back(at(inner, c.startAngle + c.arcAngle));
  } else {
    // The centre, one rim corner per segment and a closing one: 3 segments make 5.
    v.reserve(b + 2);
    v.push_back(Vertex{static_cast<float>(c.x), static_cast<float>(c.y), tint});
    for (int i = 1; i <= b; ++i) v.push_back(at(outer, c.startAngle + step * (i - 1)));
    v.push_back(at(outer, c.startAngle + c.arcAngle));
  }
}

void draw_circle_curve(Canvas& canvas, const CircleCurve& curve, Colour colour, double alpha) {
  // Rings are drawn every frame; the corner list is reused rather than made each time.
  thread_local std::vector<Vertex> v;
  circleCurveVertices(curve, colour, alpha, v);
  if (curve.band) {
    canvas.triangleStrip(v);
  } else {
    canvas.triangleFan(v);
  }
}

}  // namespace qv::game
