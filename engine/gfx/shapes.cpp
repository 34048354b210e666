/*
 * Turns rectangles, lines, circles and vertex lists into vertices and triangles of a
 * GeometryBatch. Rectangles, outlines and lines all end in addQuad, which rotates the corners
 * itself. Discs and rings share addEllipseBand, which converts to destination pixels through the
 * batch's mapping and adds spans row by row. No state is kept here between calls; the results
 * gather in the batch.
 */
#include "engine/gfx/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv {

namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;

// The vertex's u and v run across `uv`: for u0 = 0.25 and u1 = 0.5, a u of 0.5 becomes 0.375.
// Returns the index by which triangles refer to the vertex.
int addVertex(GeometryBatch& batch, const Vertex& v, const UvRect& uv) {
  const SDL_Color colour{v.colour.r, v.colour.g, v.colour.b, v.colour.a};
  return batch.vertex(v.x, v.y, colour, uv.u0 + v.u * (uv.u1 - uv.u0),
                      uv.v0 + v.v * (uv.v1 - uv.v0));
}

// A pixel-row span from px0 to px1 on row `row`.
void addSpan(GeometryBatch& batch, double px0, double px1, int row, SDL_Color colour) {
  if (px1 <= px0) return;
  const int a = batch.pixelVertex(px0, row, colour);
  const int b = batch.pixelVertex(px1, row, colour);
  const int c = batch.pixelVertex(px1, row + 1, colour);
  const int d = batch.pixelVertex(px0, row + 1, colour);
  batch.quad(a, b, c, d);
}

// Half the width of an ellipse of radii rx, ry at height dy from its centre; 0 outside it.
double halfWidth(double rx, double ry, double dy) {
  // The test on ry also guards the division below and turns a negative inner radius into "no
  // hole". For rx = 10, ry = 5 and dy = 3 the result is 10 * 0.8 = 8.
  if (ry <= 0 || std::fabs(dy) >= ry) return 0;
  const double t = dy / ry;
  return rx * std::sqrt(1 - t * t);
}

// The area between two concentric ellipses (the inner one may be empty), row by row in
// destination pixels, so a view that stretches one axis more draws the ellipse it shows.
void addEllipseBand(GeometryBatch& batch, double x, double y, double outer, double inner,
                    SDL_Color colour) {
  const PixelMapping& m = batch.mapping();
  const double cx = (x - m.originX) * m.scaleX, cy = (y - m.originY) * m.scaleY;
  const double sx = std::fabs(m.scaleX), sy = std::fabs(m.scaleY);
  const double outerRy = outer * sy;
  // Converting a NaN to int below would be undefined, so such circles are dropped here.
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(outerRy)) return;
  const double rows = m.pixelRows;
  // Clamped to the destination's rows, so a huge circle costs no more spans than there are rows to
  // show.
  const int firstRow = static_cast<int>(std::clamp(std::floor(cy - outerRy), 0.0, rows));
  const int lastRow = static_cast<int>(std::clamp(std::ceil(cy + outerRy), 0.0, rows));
  for (int row = firstRow; row < lastRow; ++row) {
    // Measured at the middle of the row: with cy = 10, row 7 lies at -2.5.
    const double dy = row + 0.5 - cy;
    const double out = halfWidth(outer * sx, outerRy, dy);
    const double in = halfWidth(inner * sx, inner * sy, dy);
    // Rows that miss the hole get one span; the others get one on each side of it.
    if (in <= 0) {
      addSpan(batch, cx - out, cx + out, row, colour);
    } else {
      addSpan(batch, cx - out, cx - in, row, colour);
      addSpan(batch, cx + in, cx + out, row, colour);
    }
  }
}

}  // namespace

// The signs make positive angles counterclockwise with y growing downward: at 90 degrees the
// offset (1, 0) becomes (0, -1), which is up.
void addQuad(GeometryBatch& batch, const PlacedQuad& q, const UvRect& uv, SDL_Color colour) {
  const double c = std::cos(q.angle * kDegrees);
  const double s = std::sin(q.angle * kDegrees);
  const auto corner = [&](double dx, double dy, float u, float v) {
    return batch.vertex(q.x + dx * c + dy * s, q.y - dx * s + dy * c, colour, u, v);
  };
  const int a = corner(q.left, q.top, uv.u0, uv.v0);
  const int b = corner(q.right, q.top, uv.u1, uv.v0);
  const int d = corner(q.right, q.bottom, uv.u1, uv.v1);
  const int e = corner(q.left, q.bottom, uv.u0, uv.v1);
  batch.quad(a, b, d, e);
}

// The first corner is the pivot. Corners given in reverse order only make the extents negative,
// and the same area is filled.
void addRect(GeometryBatch& batch, double x1, double y1, double x2, double y2, SDL_Color colour) {
  addQuad(batch, {x1, y1, 0, 0, x2 - x1, y2 - y1, 0}, {}, colour);
}

void addRectOutline(GeometryBatch& batch, double x1, double y1, double x2, double y2,
                    double thickness, SDL_Color colour) {
  const double left = std::min(x1, x2), right = std::max(x1, x2);
  const double top = std::min(y1, y2), bottom = std::max(y1, y2);
  const double t = std::max(thickness, 1.0);
  // Once opposite bands would meet, a single rectangle is drawn: a width of 10 with t = 5 is
  // filled whole.
  if (2 * t >= right - left || 2 * t >= bottom - top) {
    addRect(batch, left, top, right, bottom, colour);
    return;
  }
  addRect(batch, left, top, right, top + t, colour);
  addRect(batch, left, bottom - t, right, bottom, colour);
  // The side bands stop short of the top and bottom ones, so a translucent colour isn't blended
  // twice at the corners.
  addRect(batch, left, top + t, left + t, bottom - t, colour);
  addRect(batch, right - t, top + t, right, bottom - t, colour);
}

void addDisc(GeometryBatch& batch, double x, double y, double radius, SDL_Color colour) {
  if (radius > 0) addEllipseBand(batch, x, y, radius, 0, colour);
}

void addRing(GeometryBatch& batch, double x, double y, double radius, double thickness,
             SDL_Color colour) {
  const double half = std::max(thickness, 1.0) / 2;
  // For a thick ring the inner radius may be negative, which fills it: radius 1 and thickness 4
  // give a disc of radius 3.
  if (radius + half > 0) addEllipseBand(batch, x, y, radius + half, radius - half, colour);
}

void addLine(GeometryBatch& batch, double x1, double y1, double x2, double y2, double width,
             SDL_Color colour) {
  const double length = std::hypot(x2 - x1, y2 - y1);
  if (length <= 0) return;
  const double half = std::max(width, 1.0) / 2;
  // dy is negated to match addQuad's counterclockwise angles: a line straight down gets -90.
  const double angle = std::atan2(-(y2 - y1), x2 - x1) / kDegrees;
  addQuad(batch, {x1, y1, 0, -half, length, half, angle}, {}, colour);
}

// From the third vertex on, each one forms a triangle with the two before it. This relies on the
// batch numbering vertices in the order they are added.
void addStrip(GeometryBatch& batch, std::span<const Vertex> vertices, const UvRect& uv) {
  if (vertices.size() < 3) return;
  addVertex(batch, vertices[0], uv);
  addVertex(batch, vertices[1], uv);
  for (std::size_t i = 2; i < vertices.size(); ++i) {
    const int last = addVertex(batch, vertices[i], uv);
    batch.triangle(last - 2, last - 1, last);
  }
}

// All triangles share the first vertex, so five vertices give three triangles.
void addFan(GeometryBatch& batch, std::span<const Vertex> vertices, const UvRect& uv) {
  if (vertices.size() < 3) return;
  const int centre = addVertex(batch, vertices[0], uv);
  int previous = addVertex(batch, vertices[1], uv);
  for (std::size_t i = 2; i < vertices.size(); ++i) {
    const int next = addVertex(batch, vertices[i], uv);
    batch.triangle(centre, previous, next);
    previous = next;
  }
}

}  // namespace qv
