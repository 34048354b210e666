#pragma once

#include <SDL2/SDL.h>

#include <unordered_map>
#include <vector>

#include "engine/gfx/image.h"
#include "engine/gfx/sdl_handles.h"
#include "engine/gfx/shapes.h"
#include "engine/gfx/ttf_face.h"

namespace qv {

// A glyph ready to draw: where it lies in a texture and where it sits relative to the pen
// and the top of its line. A glyph without ink (a space) has no texture.
struct GlyphPicture {
  SDL_Texture* texture = nullptr;
  UvRect uv;
  double offsetX = 0;
  double offsetY = 0;
  double width = 0;
  double height = 0;
};

// The glyphs of one TTF font, rasterised in white on first use and packed into shelf-filled
// atlas pages, so text drawn every frame rasterises nothing after its first frame. An atlas made
// with a shrink of 2 or 4 keeps each glyph averaged down to that fraction of its size: text shown
// that much smaller would lose its thin strokes ("i", "l") to the renderer's sampling, which
// reads only a few of the pixels each screen pixel covers. Its glyphs keep their full-size
// placement, so text lays out the same at every shrink.
class GlyphAtlas {
 public:
  static constexpr int kShrinks = 3;  // 1, 2 and 4
  GlyphAtlas(SDL_Renderer* renderer, const TtfFace& face, int shrink = 1);
  const GlyphPicture& glyph(char32_t c);

 private:
  struct Page {
    TexturePtr texture;
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
  };
  GlyphPicture rasterise(char32_t c);
  // Finds room for a w x h picture; false when it cannot fit even a fresh page.
  bool place(int w, int h, Page*& page, SDL_Rect& where);
  bool addPage();

  SDL_Renderer* renderer_;
  const TtfFace& face_;
  int shrink_;
  int pageSize_;
  std::vector<Page> pages_;
  std::unordered_map<char32_t, GlyphPicture> glyphs_;
};

}  // namespace qv
