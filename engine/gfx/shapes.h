#pragma once

#include <span>

#include "engine/gfx/canvas.h"
#include "engine/gfx/geometry_batch.h"

namespace qv {

// Texture coordinates of a rectangle of a texture, 0..1.
struct UvRect {
  float u0 = 0;
  float v0 = 0;
  float u1 = 1;
  float v1 = 1;
};

// A rectangle given relative to a pivot, turned `angle` degrees counterclockwise (screen y
// grows downward) about the pivot placed at (x, y). Negative extents mirror it.
struct PlacedQuad {
  double x = 0;
  double y = 0;
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  double angle = 0;
};

void addQuad(GeometryBatch& batch, const PlacedQuad& quad, const UvRect& uv, SDL_Color colour);
void addRect(GeometryBatch& batch, double x1, double y1, double x2, double y2, SDL_Color colour);
// The band of the given thickness just inside the rectangle's edges.
void addRectOutline(GeometryBatch& batch, double x1, double y1, double x2, double y2,
                    double thickness, SDL_Color colour);
// Circles are built of one span per destination pixel row: exact at any size, and each span
// takes the software renderer's fast rectangle path.
void addDisc(GeometryBatch& batch, double x, double y, double radius, SDL_Color colour);
// A ring of the given thickness centred on the radius.
void addRing(GeometryBatch& batch, double x, double y, double radius, double thickness,
             SDL_Color colour);
void addLine(GeometryBatch& batch, double x1, double y1, double x2, double y2, double width,
             SDL_Color colour);
// Vertices in layer coordinates; u, v are mapped into `uv` (one frame of a texture).
void addStrip(GeometryBatch& batch, std::span<const Vertex> vertices, const UvRect& uv);
void addFan(GeometryBatch& batch, std::span<const Vertex> vertices, const UvRect& uv);

}  // namespace qv
