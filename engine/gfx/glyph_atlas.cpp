#include "engine/gfx/glyph_atlas.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdio>

namespace qv {

namespace {

constexpr int kPadding = 1;  // keeps filtered neighbours from bleeding into each other

int pageSizeFor(int lineHeight) {
  int size = 256;
  while (size < lineHeight * 12 && size < 2048) size *= 2;
  return size;
}

}  // namespace

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer, const TtfFace& face)
    : renderer_(renderer), face_(face), pageSize_(pageSizeFor(static_cast<int>(face.lineHeight()))) {}

const GlyphPicture& GlyphAtlas::glyph(char32_t c) {
  const auto found = glyphs_.find(c);
  if (found != glyphs_.end()) return found->second;
  return glyphs_.emplace(c, rasterise(c)).first->second;
}

bool GlyphAtlas::addPage() {
  TexturePtr texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, pageSize_, pageSize_));
  if (!texture) {
    std::fprintf(stderr, "gfx: no glyph page: %s\n", SDL_GetError());
    return false;
  }
  const std::vector<Uint32> clear(static_cast<std::size_t>(pageSize_) * pageSize_, 0);
  SDL_UpdateTexture(texture.get(), nullptr, clear.data(), pageSize_ * 4);
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  pages_.push_back({std::move(texture)});
  return true;
}

bool GlyphAtlas::place(int w, int h, Page*& page, SDL_Rect& where) {
  const int pw = w + kPadding, ph = h + kPadding;
  if (pw > pageSize_ || ph > pageSize_) return false;
  if (!pages_.empty()) {
    Page& last = pages_.back();
    if (last.shelfX + pw > pageSize_) {  // next shelf
      last.shelfY += last.shelfHeight;
      last.shelfX = 0;
      last.shelfHeight = 0;
    }
  }
  if (pages_.empty() || pages_.back().shelfY + ph > pageSize_) {
    if (!addPage()) return false;
  }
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
  if (rendered) rendered.reset(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  Page* page = nullptr;
  SDL_Rect where{};
  if (!rendered || !place(rendered->w, rendered->h, page, where)) return {};
  SDL_UpdateTexture(page->texture.get(), &where, rendered->pixels, rendered->pitch);
  const float size = static_cast<float>(pageSize_);
  GlyphPicture g;
  g.texture = page->texture.get();
  g.uv = {where.x / size, where.y / size, (where.x + where.w) / size, (where.y + where.h) / size};
  // SDL_ttf starts the picture at the glyph's left edge when it reaches left of the pen, and
  // at its top when it rises above the ascent.
  g.offsetX = std::min(minx, 0);
  g.offsetY = std::min(face_.ascent() - maxy, 0);
  g.width = where.w;
  g.height = where.h;
  return g;
}

}  // namespace qv
