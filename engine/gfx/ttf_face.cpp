/*
 * Opens a TrueType font through SDL_ttf and answers measuring questions about it. open() returns a
 * face only once the library has started and the font has opened, so the other methods use font_
 * unchecked. advance() and between() fill their caches from const calls without a lock, so a face
 * belongs to one thread at a time.
 */
#include "engine/gfx/ttf_face.h"

#include <SDL2/SDL_ttf.h>

#include <cstdio>

namespace qv {

namespace {
// Negative, so that a stored advance of 0 counts as known.
constexpr float kUnknownAdvance = -1;
}

std::unique_ptr<TtfFace> TtfFace::open(const std::string& path, int pointSize) {
  if (pointSize <= 0) {
    std::fprintf(stderr, "gfx: font %s refused: point size %d\n", path.c_str(), pointSize);
    return nullptr;
  }
  auto library = std::make_unique<TtfLibrary>();
  if (!library->started()) return nullptr;
  TTF_Font* font = nullptr;
  {
    std::lock_guard guard(TtfLibrary::lock());
    font = TTF_OpenFont(path.c_str(), pointSize);
  }
  if (font == nullptr) {
    std::fprintf(stderr, "gfx: cannot open font %s: %s\n", path.c_str(), TTF_GetError());
    return nullptr;
  }
  return std::unique_ptr<TtfFace>(new TtfFace(std::move(library), font));
}

TtfFace::TtfFace(std::unique_ptr<TtfLibrary> library, TTF_Font* font)
    : library_(std::move(library)), font_(font), kerning_(kKerningSlots) {
  advances_.fill(kUnknownAdvance);
}

TtfFace::~TtfFace() {
  // Released when this body ends, before library_ is destroyed and takes the same mutex.
  std::lock_guard guard(TtfLibrary::lock());
  TTF_CloseFont(font_);
}

int TtfFace::ascent() const { return TTF_FontAscent(font_); }

double TtfFace::advance(char32_t c) const {
  if (c < kCachedChars && advances_[c] != kUnknownAdvance) return advances_[c];
  int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
  if (TTF_GlyphMetrics32(font_, c, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
  if (c < kCachedChars) advances_[c] = static_cast<float>(adv);
  return adv;
}

double TtfFace::between(char32_t previous, char32_t c) const {
  const std::uint64_t pair = (static_cast<std::uint64_t>(previous) << 32) | c;
  // The multiplication mixes both characters into the top 11 bits, which pick a slot from 0 to
  // 2047.
  KerningEntry& entry = kerning_[(pair * 0x9E3779B97F4A7C15ull) >> (64 - kKerningBits)];
  if (entry.pair != pair) entry = {pair, TTF_GetFontKerningSizeGlyphs32(font_, previous, c)};
  return entry.kerning;
}

double TtfFace::lineHeight() const { return TTF_FontLineSkip(font_); }

}  // namespace qv
