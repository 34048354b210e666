/*
 * Renders lines of text into Images and keeps the fonts it has opened. line() and measure() both
 * go through font(), which opens a file once per outline thickness and sets the size on every
 * call. line() then hands the rendered surface to fromSurface() for copying.
 */
#include "engine/gfx/ttf_raster.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdint>

#include "engine/base/log.h"

namespace qv {
namespace {

// Takes over the surface and frees it; a null one, from a failed render, gives an empty Image.
Image fromSurface(SDL_Surface* surface) {
  if (!surface) return Image();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return Image();
  Image out(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are stepped by pitch, which can be more than 4 * w bytes.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x)
      out.set(x, y, {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace

TtfRaster::~TtfRaster() {
  std::lock_guard guard(TtfLibrary::lock());
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

TTF_Font* TtfRaster::font(const std::string& path, int size, int outline) {
  // Size is left out of the key: sizes 40 and 80 share one font, resized below.
  auto key = std::make_pair(path, outline);
  auto it = fonts_.find(key);
  TTF_Font* f = it != fonts_.end() ? it->second : nullptr;
  if (it == fonts_.end()) {
    if (ready()) {
      std::lock_guard guard(TtfLibrary::lock());
      f = TTF_OpenFont(path.c_str(), size);
      if (f && outline > 0) TTF_SetFontOutline(f, outline);
    }
    if (!f && !warned_) {
      logLine("gfx", "font " + path + " could not be opened; its text stays blank");
      warned_ = true;
    }
    // A failure is stored as null too, so the file is not tried again.
    fonts_[key] = f;
  }
  if (f && TTF_SetFontSize(f, size) != 0) return nullptr;
  return f;
}

Image TtfRaster::line(const std::string& utf8, const std::string& fontPath, int size, int outline,
                      Colour colour) {
  TTF_Font* f = font(fontPath, size, outline);
  if (!f || utf8.empty()) return Image();
  SDL_Color c{colour.r, colour.g, colour.b, colour.a};
  return fromSurface(TTF_RenderUTF8_Blended(f, utf8.c_str(), c));
}

std::optional<TextExtent> TtfRaster::measure(const std::string& utf8, const std::string& fontPath,
                                             int size) {
  TTF_Font* f = font(fontPath, size, 0);
  TextExtent extent;
  if (!f || TTF_SizeUTF8(f, utf8.c_str(), &extent.width, &extent.height) != 0) return std::nullopt;
  return extent;
}

}  // namespace qv
