#include "engine/gfx/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv {

namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;

int addVertex(GeometryBatch& batch, const Vertex& v, const UvRect& uv) {
  const SDL_Color colour{v.colour.r, v.colour.g, v.colour.b, v.colour.a};
  return batch.vertex(v.x, v.y, colour, uv.u0 + v.u * (uv.u1 - uv.u0),
                      uv.v0 + v.v * (uv.v1 - uv.v0));
}

int addRimPoint(GeometryBatch& batch, double x, double y, double radius, double turn,
                SDL_Color colour) {
  return batch.vertex(x + radius * std::cos(turn), y - radius * std::sin(turn), colour);
}

}  // namespace

int circleSegments(double pixelRadius) {
  const double segments = std::ceil(std::numbers::pi * std::sqrt(2.0 * std::max(pixelRadius, 0.0)));
  return std::clamp(static_cast<int>(segments), 12, 512);
}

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

void addRect(GeometryBatch& batch, double x1, double y1, double x2, double y2, SDL_Color colour) {
  addQuad(batch, {x1, y1, 0, 0, x2 - x1, y2 - y1, 0}, {}, colour);
}

void addRectOutline(GeometryBatch& batch, double x1, double y1, double x2, double y2,
                    double thickness, SDL_Color colour) {
  const double left = std::min(x1, x2), right = std::max(x1, x2);
  const double top = std::min(y1, y2), bottom = std::max(y1, y2);
  const double t = std::max(thickness, 1.0);
  if (2 * t >= right - left || 2 * t >= bottom - top) {
    addRect(batch, left, top, right, bottom, colour);
    return;
  }
  addRect(batch, left, top, right, top + t, colour);
  addRect(batch, left, bottom - t, right, bottom, colour);
  addRect(batch, left, top + t, left + t, bottom - t, colour);
  addRect(batch, right - t, top + t, right, bottom - t, colour);
}

void addDisc(GeometryBatch& batch, double x, double y, double radius, SDL_Color colour) {
  if (radius <= 0) return;
  const int segments = circleSegments(radius * batch.pixelScale());
  const int centre = batch.vertex(x, y, colour);
  const int first = addRimPoint(batch, x, y, radius, 0, colour);
  int previous = first;
  for (int i = 1; i < segments; ++i) {
    const int rim = addRimPoint(batch, x, y, radius, 2 * std::numbers::pi * i / segments, colour);
    batch.triangle(centre, previous, rim);
    previous = rim;
  }
  batch.triangle(centre, previous, first);
}

void addRing(GeometryBatch& batch, double x, double y, double radius, double thickness,
             SDL_Color colour) {
  const double outer = radius + std::max(thickness, 1.0) / 2;
  const double inner = std::max(radius - std::max(thickness, 1.0) / 2, 0.0);
  if (outer <= 0) return;
  const int segments = circleSegments(outer * batch.pixelScale());
  const int firstOuter = addRimPoint(batch, x, y, outer, 0, colour);
  const int firstInner = addRimPoint(batch, x, y, inner, 0, colour);
  int previousOuter = firstOuter, previousInner = firstInner;
  for (int i = 1; i <= segments; ++i) {
    const double turn = 2 * std::numbers::pi * i / segments;
    const int o = i == segments ? firstOuter : addRimPoint(batch, x, y, outer, turn, colour);
    const int n = i == segments ? firstInner : addRimPoint(batch, x, y, inner, turn, colour);
    batch.quad(previousOuter, o, n, previousInner);
    previousOuter = o;
    previousInner = n;
  }
}

void addLine(GeometryBatch& batch, double x1, double y1, double x2, double y2, double width,
             SDL_Color colour) {
  const double length = std::hypot(x2 - x1, y2 - y1);
  if (length <= 0) return;
  const double half = std::max(width, 1.0) / 2;
  const double angle = std::atan2(-(y2 - y1), x2 - x1) / kDegrees;
  addQuad(batch, {x1, y1, 0, -half, length, half, angle}, {}, colour);
}

void addStrip(GeometryBatch& batch, std::span<const Vertex> vertices, const UvRect& uv) {
  if (vertices.size() < 3) return;
  addVertex(batch, vertices[0], uv);
  addVertex(batch, vertices[1], uv);
  for (std::size_t i = 2; i < vertices.size(); ++i) {
    const int last = addVertex(batch, vertices[i], uv);
    batch.triangle(last - 2, last - 1, last);
  }
}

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
