#include "engine/gfx/frame_record.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/gfx/texture_stamp.h"

namespace qv {

namespace {

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool sameColour(const SDL_Color& a, const SDL_Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Byte for byte: a vertex that only compares equal (0 and -0) is taken as different, which at
// worst draws a frame that could have been kept.
template <class T>
bool sameItems(std::span<const T> a, std::span<const T> b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0);
}

}  // namespace

void renderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to,
                SDL_BlendMode blend, SDL_Color colour) {
  SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
  SDL_SetTextureAlphaMod(texture, colour.a);
  if (blend != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(texture, blend);
  SDL_RenderCopy(renderer, texture, &from, &to);
  if (blend != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
}

bool FrameRecord::Step::operator==(const Step& other) const {
  return kind == other.kind && blend == other.blend && sameColour(colour, other.colour) && texture == other.texture &&
         stamp == other.stamp && sameRect(from, other.from) && sameRect(to, other.to) &&
         vertexCount == other.vertexCount && indexCount == other.indexCount;
}

void FrameRecord::reset() {
  steps_.clear();
  vertices_.clear();
  indices_.clear();
  ran_ = 0;
  unknownPicture_ = false;
}

void FrameRecord::clear(SDL_Color colour) {
  Step step;
  step.kind = Kind::Clear;
  step.colour = colour;
  steps_.push_back(step);
}

void FrameRecord::copy(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to, SDL_BlendMode blend,
                       SDL_Color colour) {
  Step step;
  step.kind = Kind::Copy;
  step.blend = blend;
  step.colour = colour;
  step.texture = texture;
  step.stamp = textureStamp(texture);
  step.from = from;
  step.to = to;
  unknownPicture_ = unknownPicture_ || step.stamp == 0;
  steps_.push_back(step);
}

void FrameRecord::geometry(SDL_Texture* texture, std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
  if (indices.empty()) return;
  Step step;
  step.kind = Kind::Geometry;
  step.texture = texture;
  step.stamp = textureStamp(texture);
  step.firstVertex = static_cast<int>(vertices_.size());
  step.vertexCount = static_cast<int>(vertices.size());
  step.firstIndex = static_cast<int>(indices_.size());
  step.indexCount = static_cast<int>(indices.size());
  unknownPicture_ = unknownPicture_ || (texture != nullptr && step.stamp == 0);
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  indices_.insert(indices_.end(), indices.begin(), indices.end());
  steps_.push_back(step);
}

void FrameRecord::run(SDL_Renderer* renderer, const Step& step) {
  switch (step.kind) {
    case Kind::Clear:
      SDL_SetRenderDrawColor(renderer, step.colour.r, step.colour.g, step.colour.b, step.colour.a);
      SDL_RenderClear(renderer);
      break;
    case Kind::Copy:
      renderCopy(renderer, step.texture, step.from, step.to, step.blend, step.colour);
      break;
    case Kind::Geometry:
      if (SDL_RenderGeometry(renderer, step.texture, vertices_.data() + step.firstVertex, step.vertexCount,
                             indices_.data() + step.firstIndex, step.indexCount) != 0 &&
          !failureReported_) {
        std::fprintf(stderr, "gfx: drawing failed: %s\n", SDL_GetError());
        failureReported_ = true;  // one log line, not one a frame
      }
      break;
  }
}

void FrameRecord::runPending(SDL_Renderer* renderer) {
  for (; ran_ < steps_.size(); ++ran_) run(renderer, steps_[ran_]);
}

bool FrameRecord::repeats(const FrameRecord& shown) const {
  if (partlyRun() || unknownPicture_ || shown.unknownPicture_ || steps_.empty()) return false;
  return std::equal(steps_.begin(), steps_.end(), shown.steps_.begin(), shown.steps_.end()) &&
         sameItems<SDL_Vertex>(vertices_, shown.vertices_) && sameItems<int>(indices_, shown.indices_);
}

}  // namespace qv
