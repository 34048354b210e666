/*
 * Records the drawing steps of a frame and sends them to a renderer later, either whole or only
 * inside the box where two records can differ. Shapes put their vertices and indices into buffers
 * shared by all steps, and each step keeps offsets into them. ran_ divides the steps already sent
 * or dropped from those pending. changedBox must be asked before anything is sent: it matches two
 * records step by step and unites the boxes of the steps left over, and runWithin then draws
 * inside the result. Texture stamps are taken at recording time, so a picture stamped anew between
 * two frames counts as changed.
 */
#include "engine/gfx/frame_record.h"

#include <algorithm>
#include <cmath>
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
  // The empty test keeps null data pointers away from memcmp.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0);
}

// This power of two is exact as a float, and twice it still fits an int, which the clamping and
// the widths below rely on.
constexpr int kWhole = 1 << 24;  // wider than any frame

// A pixel wider on each side than the vertices reach, as the rasteriser rounds.
SDL_Rect boundingBox(std::span<const SDL_Vertex> vertices) {
  if (vertices.empty()) return {};
  float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
  for (const SDL_Vertex& v : vertices) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  // An infinite extent cannot be turned into an int, so the box becomes one that holds any frame.
  if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return {-kWhole, -kWhole, 2 * kWhole, 2 * kWhole};
  // Corners at 10 and 30 give 9 and 31, a box 22 wide. Clamping before the cast keeps far-off
  // vertices within the range of int.
  const auto low = [](float v) { return static_cast<int>(std::clamp(std::floor(v) - 1.0f, -float(kWhole), float(kWhole))); };
  const auto high = [](float v) { return static_cast<int>(std::clamp(std::ceil(v) + 1.0f, -float(kWhole), float(kWhole))); };
  return {low(x0), low(y0), high(x1) - low(x0), high(y1) - low(y0)};
}

}  // namespace

void renderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to,
                SDL_BlendMode blend, SDL_Color colour) {
  SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
  SDL_SetTextureAlphaMod(texture, colour.a);
  // Textures rest at blended mode between calls, so only another mode has to be set, and is put
  // back after the copy.
  if (blend != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(texture, blend);
  SDL_RenderCopy(renderer, texture, &from, &to);
  if (blend != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Colour and alpha modulation belong to the texture and outlast the call, so they would tint
  // later copies from it.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
}

// The offsets into the buffers are left out, since the same shape may lie elsewhere in another
// record. The box is left out because it follows from the rest; sameStep compares the vertices
// themselves.
bool FrameRecord::Step::operator==(const Step& other) const {
  return kind == other.kind && blend == other.blend && sameColour(colour, other.colour) && texture == other.texture &&
         stamp == other.stamp && sameRect(from, other.from) && sameRect(to, other.to) &&
         vertexCount == other.vertexCount && indexCount == other.indexCount;
}

void FrameRecord::reset() {
  steps_.clear();
  vertices_.clear();
  indices_.clear();
  // failureReported_ is not cleared here, so a failure is logged once in the life of the record,
  // not once a frame.
  ran_ = 0;
  unknownPicture_ = false;
}

void FrameRecord::clear(SDL_Color colour) {
  Step step;
  step.kind = Kind::Clear;
  step.colour = colour;
  // The frame's size is not known here, so the box is made larger than any. A clear that differs
  // therefore marks the whole frame as changed.
  step.box = {0, 0, kWhole, kWhole};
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
  step.box = to;
  // A stamp of 0 means that a change of the content would go unnoticed. The flag stays up until
  // reset and makes changedBox give no answer.
  unknownPicture_ = unknownPicture_ || step.stamp == 0;
  steps_.push_back(step);
}

void FrameRecord::geometry(SDL_Texture* texture, std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
  if (indices.empty()) return;
  Step step;
  step.kind = Kind::Geometry;
  step.texture = texture;
  step.stamp = textureStamp(texture);
  // Offsets, not pointers, because the buffers may move as they grow. The indices stay relative to
  // the shape's own vertices: a second square starts at vertex 4 but still uses indices 0 to 3.
  step.firstVertex = static_cast<int>(vertices_.size());
  step.vertexCount = static_cast<int>(vertices.size());
  step.firstIndex = static_cast<int>(indices_.size());
  step.indexCount = static_cast<int>(indices.size());
  step.box = boundingBox(vertices);
  // Plain colour has no picture whose content could change, so a null texture does not count.
  unknownPicture_ = unknownPicture_ || (texture != nullptr && step.stamp == 0);
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  indices_.insert(indices_.end(), indices.begin(), indices.end());
  steps_.push_back(step);
}

// Leaves ran_ alone; the callers move it on.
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

// Looks only from ran_ onwards, as earlier steps no longer matter. A null texture gives false even
// when plain shapes are pending.
bool FrameRecord::drawsFrom(const SDL_Texture* texture) const {
  return texture != nullptr && std::any_of(steps_.begin() + static_cast<std::ptrdiff_t>(ran_), steps_.end(),
                                           [&](const Step& step) { return step.texture == texture; });
}

void FrameRecord::runPending(SDL_Renderer* renderer) {
  for (; ran_ < steps_.size(); ++ran_) run(renderer, steps_[ran_]);
}

bool FrameRecord::sameStep(std::size_t i, const FrameRecord& other, std::size_t j) const {
  const Step& a = steps_[i];
  const Step& b = other.steps_[j];
  // Equal steps have equal vertex and index counts, so only the contents of the buffers remain to
  // be compared, and only for shapes.
  if (!(a == b)) return false;
  if (a.kind != Kind::Geometry) return true;
  const std::span<const SDL_Vertex> va(vertices_.data() + a.firstVertex, static_cast<std::size_t>(a.vertexCount));
  const std::span<const SDL_Vertex> vb(other.vertices_.data() + b.firstVertex, static_cast<std::size_t>(b.vertexCount));
  const std::span<const int> ia(indices_.data() + a.firstIndex, static_cast<std::size_t>(a.indexCount));
  const std::span<const int> ib(other.indices_.data() + b.firstIndex, static_cast<std::size_t>(b.indexCount));
  return sameItems(va, vb) && sameItems(ia, ib);
}

SDL_Rect FrameRecord::takeWholeShapes(SDL_Rect box) const {
  // Repeats until a pass adds nothing, because a grown box may cut a shape passed over before. Say
  // the box spans 0 to 10 and the shapes 18 to 30 and 5 to 20, in that order: the first pass
  // reaches 20, the second 30. The box only grows, and no further than the shapes reach, so the
  // loop ends.
  for (bool grew = true; grew;) {
    grew = false;
    for (const Step& step : steps_) {
      if (step.kind != Kind::Geometry || step.texture == nullptr || !SDL_HasIntersection(&box, &step.box)) continue;
      SDL_Rect both{};
      SDL_UnionRect(&box, &step.box, &both);
      if (SDL_RectEquals(&both, &box)) continue;
      box = both;
      grew = true;
    }
  }
  return box;
}

void FrameRecord::addUnmatched(const std::vector<bool>& matched, SDL_Rect& changed) const {
  // Walking back from the end, the opaque copies met so far are drawn after the step at hand.
  std::vector<SDL_Rect> coveredAfter;
  for (std::size_t i = steps_.size(); i-- > 0;) {
    const Step& step = steps_[i];
    if (matched[i]) {
      // Only an unblended copy replaces what lies beneath it, and only one matched in both frames
      // leaves the same pixels in both.
      if (step.kind == Kind::Copy && step.blend == SDL_BLENDMODE_NONE) coveredAfter.push_back(step.box);
      continue;
    }
    const bool hidden = std::any_of(coveredAfter.begin(), coveredAfter.end(), [&](const SDL_Rect& cover) {
      SDL_Rect both{};
      // The union equals the cover exactly when the step's box lies inside it. Each cover is tried
      // alone, so a step hidden only by two together still counts as changed.
      return SDL_UnionRect(&cover, &step.box, &both), SDL_RectEquals(&both, &cover);
    });
    if (hidden || SDL_RectEmpty(&step.box)) continue;
    SDL_Rect both{};
    SDL_UnionRect(&changed, &step.box, &both);
    changed = SDL_RectEmpty(&changed) ? step.box : both;
  }
}

std::optional<SDL_Rect> FrameRecord::changedBox(const FrameRecord& shown, int w, int h) const {
  if (partlyRun() || unknownPicture_ || shown.unknownPicture_ || steps_.empty() || shown.steps_.empty())
    return std::nullopt;
  // Steps both frames draw in the same order leave the same pixels wherever no other step draws,
  // so only the boxes of the steps of either frame that the other does not draw can differ. The
  // frames are matched step by step, looking a few steps ahead past a step put in or taken out.
  constexpr std::size_t kLookAhead = 32;
  const std::size_t n = steps_.size(), m = shown.steps_.size();
  std::vector<bool> matchedHere(n, false), matchedShown(m, false);
  std::size_t i = 0, j = 0;
  while (i < n && j < m) {
    if (sameStep(i, shown, j)) {
      matchedHere[i++] = true;
      matchedShown[j++] = true;
      continue;
    }
    // Tries the nearest offsets first, on both sides. With A B C here and A X B C shown, B is
    // found one step ahead in `shown`, so X is skipped and stays unmatched.
    std::size_t skip = 1;
    while (skip <= kLookAhead && !(j + skip < m && sameStep(i, shown, j + skip)) &&
           !(i + skip < n && sameStep(i + skip, shown, j)))
      ++skip;
    if (skip > kLookAhead) {
      // No partner within reach: both steps stay unmatched, which can only make the box larger.
      ++i, ++j;
    } else if (j + skip < m && sameStep(i, shown, j + skip)) {
      j += skip;
    } else {
      i += skip;
    }
  }
  SDL_Rect changed{};
  addUnmatched(matchedHere, changed);
  // What the shown frame drew and this one does not has to be painted over, so its leftover steps
  // count too.
  shown.addUnmatched(matchedShown, changed);
  const SDL_Rect frame{0, 0, w, h};
  SDL_Rect inFrame{};
  // Cutting to the frame first keeps changes outside it from drawing in more shapes. No overlap,
  // or no change at all, gives the empty box.
  if (!SDL_IntersectRect(&changed, &frame, &inFrame)) return SDL_Rect{};
  SDL_Rect grown = takeWholeShapes(inFrame);
  // Taking in whole shapes may have pushed the box past the frame's edges again.
  if (!SDL_IntersectRect(&grown, &frame, &inFrame)) return SDL_Rect{};
  return inFrame;
}

void FrameRecord::runWithin(SDL_Renderer* renderer, const SDL_Rect& box) {
  // The clip belongs to the renderer and outlasts the call, so it is taken off again at the end.
  SDL_RenderSetClipRect(renderer, &box);
  for (; ran_ < steps_.size(); ++ran_) {
    const Step& step = steps_[ran_];
    if (step.kind != Kind::Clear) {
      run(renderer, step);
      continue;
    }
    // A clear ignores the clip: the box is filled with its colour instead, unblended.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, step.colour.r, step.colour.g, step.colour.b, step.colour.a);
    SDL_RenderFillRect(renderer, &box);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace qv
