/*
 * Rasterises glyphs on demand and packs them into square texture pages. glyph() answers from the
 * map or calls rasterise(), which renders through SDL_ttf, optionally averages the result down,
 * asks place() for a spot and uploads the pixels there. place() fills the last page shelf by shelf
 * and calls addPage() when that page is full. The returned pictures point at textures owned by the
 * pages, so they are usable only while the atlas lives.
 */
#include "engine/gfx/glyph_atlas.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/gfx/picture_shrink.h"
#include "engine/gfx/texture_stamp.h"

namespace qv {

namespace {

constexpr int kPadding = 1;  // keeps filtered neighbours from bleeding into each other

int pageSizeFor(int lineHeight) {
  // Doubles from 256 until twelve lines fit or 2048 is reached: a line height of 30 needs 360 and
  // gets 512.
  int size = 256;
  while (size < lineHeight * 12 && size < 2048) size *= 2;
  return size;
}

// The white glyph (ARGB8888) averaged down to 1/shrink of its size, in the same format.
std::vector<Uint32> shrunkGlyph(const SDL_Surface& glyph, int shrink, int& width, int& height) {
  // Rounds up: a glyph 13 wide at shrink 4 becomes 4 wide, averaged from a padded width of 16.
  width = std::max(1, (glyph.w + shrink - 1) / shrink);
  height = std::max(1, (glyph.h + shrink - 1) / shrink);
  // Padded with transparent pixels to a whole number of target pixels, so none is cut off.
  Image full(width * shrink, height * shrink, {255, 255, 255, 0});
  for (int y = 0; y < glyph.h; ++y) {
    // Rows are stepped by pitch in bytes, since a surface row may be longer than its pixels.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyph.pixels) + y * glyph.pitch);
    for (int x = 0; x < glyph.w; ++x) full.set(x, y, {255, 255, 255, static_cast<std::uint8_t>(row[x] >> 24)});
  }
  const Image small = shrinkPicture(full, width, height);
  std::vector<Uint32> out(static_cast<std::size_t>(width) * height);
  // Only the averaged alpha is kept; the colour is forced back to white so tinting stays exact at
  // soft edges.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      out[static_cast<std::size_t>(y) * width + x] = (Uint32{small.at(x, y).a} << 24) | 0x00FFFFFFu;
  return out;
}

}  // namespace

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer, const TtfFace& face, int shrink)
    : renderer_(renderer),
      face_(face),
      shrink_(std::max(1, shrink)),
      pageSize_(pageSizeFor(static_cast<int>(face.lineHeight()) / std::max(1, shrink))) {}


const GlyphPicture& GlyphAtlas::glyph(char32_t c) {
  const auto found = glyphs_.find(c);
  if (found != glyphs_.end()) return found->second;
  // Empty pictures are stored too, so a character without ink is not measured again. References
  // into an unordered_map survive later insertions.
  return glyphs_.emplace(c, rasterise(c)).first->second;
}

bool GlyphAtlas::addPage() {
  TexturePtr texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, pageSize_, pageSize_));
  if (!texture) {
    std::fprintf(stderr, "gfx: no glyph page: %s\n", SDL_GetError());
    return false;
  }
  // A new static texture has undefined contents, and linear filtering would pick them up from the
  // gaps between glyphs.
  const std::vector<Uint32> clear(static_cast<std::size_t>(pageSize_) * pageSize_, 0);
  SDL_UpdateTexture(texture.get(), nullptr, clear.data(), pageSize_ * 4);
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  stampTexture(texture.get());
  pages_.push_back({std::move(texture)});
  return true;
}

bool GlyphAtlas::place(int w, int h, Page*& page, SDL_Rect& where) {
  const int pw = w + kPadding, ph = h + kPadding;
  if (pw > pageSize_ || ph > pageSize_) return false;
  if (!pages_.empty()) {
    Page& last = pages_.back();
    // On a 256 page with shelfX 240, a padded width of 20 does not fit, so the next shelf starts
    // below the tallest glyph of this one.
    if (last.shelfX + pw > pageSize_) {  // next shelf
      last.shelfY += last.shelfHeight;
      last.shelfX = 0;
      last.shelfHeight = 0;
    }
  }
  if (pages_.empty() || pages_.back().shelfY + ph > pageSize_) {
    if (!addPage()) return false;
  }
  // The pointer holds only until pages_ grows again, so the caller must finish with it before the
  // next place().
  page = &pages_.back();
  where = {page->shelfX, page->shelfY, w, h};
  page->shelfX += pw;
  page->shelfHeight = std::max(page->shelfHeight, ph);
  return true;
}

GlyphPicture GlyphAtlas::rasterise(char32_t c) {
  TTF_Font* font = face_.font();
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &advance) != 0 || maxx <= minx ||
      maxy <= miny) {
    return {};  // nothing to draw
  }
  SurfacePtr rendered(TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255}));
  // The conversion fixes the layout that both shrunkGlyph() and the page upload expect, with alpha
  // in the top byte.
  if (rendered) rendered.reset(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!rendered) return {};
  int width = rendered->w, height = rendered->h;
  std::vector<Uint32> shrunk;
  if (shrink_ > 1) shrunk = shrunkGlyph(*rendered, shrink_, width, height);
  Page* page = nullptr;
  SDL_Rect where{};
  if (!place(width, height, page, where)) return {};
  if (shrink_ > 1) SDL_UpdateTexture(page->texture.get(), &where, shrunk.data(), width * 4);
  else SDL_UpdateTexture(page->texture.get(), &where, rendered->pixels, rendered->pitch);
  stampTexture(page->texture.get());
  const float size = static_cast<float>(pageSize_);
  GlyphPicture g;
  g.texture = page->texture.get();
  // Texture coordinates are fractions of the page: x = 64 and w = 32 on a 256 page give 0.25 to
  // 0.375.
  g.uv = {where.x / size, where.y / size, (where.x + where.w) / size, (where.y + where.h) / size};
  // SDL_ttf starts the picture at the glyph's left edge when it reaches left of the pen, and
  // at its top when it rises above the ascent.
  g.offsetX = std::min(minx, 0);
  // With an ascent of 20 and a maxy of 23 the picture starts 3 pixels above the line's top; lower
  // glyphs get 0.
  g.offsetY = std::min(face_.ascent() - maxy, 0);
  // In full-size pixels: the shrunk picture stands for its padded full-size area.
  g.width = width * shrink_;
  g.height = height * shrink_;
  return g;
}

}  // namespace qv
