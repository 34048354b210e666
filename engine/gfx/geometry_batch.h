#pragma once

#include <SDL2/SDL.h>

#include <span>
#include <vector>

#include "engine/gfx/colour.h"

namespace qv {

// How layer coordinates land on the pixels of the current destination.
struct PixelMapping {
  double originX = 0;
  double originY = 0;
  double scaleX = 1;
  double scaleY = 1;
  int pixelRows = 0;  // the destination's height, for clipping work done row by row
  bool operator==(const PixelMapping&) const = default;
};

// The colour SDL draws with: `colour` with its own alpha times `alpha` (clamped to 0..1).
SDL_Color sdlColour(Colour colour, double alpha);

// Triangles collected in layer coordinates and drawn with one SDL_RenderGeometry call, so
// rotated and textured shapes work in every renderer, software included. Buffers are kept
// between draws: steady-state drawing does not allocate.
class GeometryBatch {
 public:
  void begin(const PixelMapping& mapping);
  int vertex(double x, double y, SDL_Color colour, float u = 0, float v = 0);
  // A vertex already in destination pixels.
  int pixelVertex(double px, double py, SDL_Color colour);
  void triangle(int a, int b, int c);
  // Corners in order around the quad.
  void quad(int a, int b, int c, int d);
  const PixelMapping& mapping() const { return mapping_; }
  bool empty() const { return indices_.empty(); }
  // Draws and empties the batch; `texture` may be null for plain colour.
  void draw(SDL_Renderer* renderer, SDL_Texture* texture);
  // What draw() would draw, for a caller that sends it on itself (then clear()).
  std::span<const SDL_Vertex> vertices() const { return vertices_; }
  std::span<const int> indices() const { return indices_; }
  void clear();

 private:
  PixelMapping mapping_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  bool failureReported_ = false;  // one log line, not one a frame
};

}  // namespace qv
