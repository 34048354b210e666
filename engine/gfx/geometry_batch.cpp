/*
 * Collects coloured, optionally textured triangles and sends them to SDL in one call. begin() sets
 * the mapping and empties the buffers, vertex() and pixelVertex() append points and return their
 * indices, and triangle() and quad() join those indices. draw() submits and empties the buffers
 * but keeps the mapping, so indices from before a draw mean nothing after it.
 */
#include "engine/gfx/geometry_batch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qv {

SDL_Color sdlColour(Colour colour, double alpha) {
  // For example, a colour alpha of 200 with `alpha` 0.5 gives 100.
  const double a = (alpha > 0 ? std::min(alpha, 1.0) : 0.0) * colour.a;  // NaN reads as 0
  return {colour.r, colour.g, colour.b, static_cast<Uint8>(std::lround(a))};
}

void GeometryBatch::begin(const PixelMapping& mapping) {
  mapping_ = mapping;
  vertices_.clear();
  indices_.clear();
}

int GeometryBatch::vertex(double x, double y, SDL_Color colour, float u, float v) {
  // With originX 10 and scaleX 2, x = 15 lands on pixel 10.
  const float px = static_cast<float>((x - mapping_.originX) * mapping_.scaleX);
  const float py = static_cast<float>((y - mapping_.originY) * mapping_.scaleY);
  vertices_.push_back({{px, py}, colour, {u, v}});
  return static_cast<int>(vertices_.size()) - 1;
}

int GeometryBatch::pixelVertex(double px, double py, SDL_Color colour) {
  vertices_.push_back({{static_cast<float>(px), static_cast<float>(py)}, colour, {0, 0}});
  return static_cast<int>(vertices_.size()) - 1;
}

void GeometryBatch::triangle(int a, int b, int c) {
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
}

void GeometryBatch::quad(int a, int b, int c, int d) {
  triangle(a, b, c);
  triangle(a, c, d);
}

void GeometryBatch::draw(SDL_Renderer* renderer, SDL_Texture* texture) {
  // An empty batch skips the SDL call through the short circuit.
  if (!indices_.empty() &&
      SDL_RenderGeometry(renderer, texture, vertices_.data(),
                         static_cast<int>(vertices_.size()), indices_.data(),
                         static_cast<int>(indices_.size())) != 0 &&
      !failureReported_) {
    std::fprintf(stderr, "gfx: drawing failed: %s\n", SDL_GetError());
    failureReported_ = true;
  }
  clear();
}

void GeometryBatch::clear() {
  vertices_.clear();
  indices_.clear();
}

}  // namespace qv
