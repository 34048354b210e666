#include "game/art/text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <mutex>

#include "engine/core/log.h"
#include "game/art/paint.h"

namespace qv::art {
namespace {

// The font library is shared: starting it and opening or closing a font take turns.
std::mutex& libraryMutex() {
  static std::mutex m;
  return m;
}

// The emoji font holds one bitmap strike; this size selects it.
constexpr int kEmojiStrike = 109;

Image fromSurface(SDL_Surface* surface) {
  if (!surface) return Image();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return Image();
  Image out(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x)
      out.set(x, y, {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace

TextRaster::TextRaster(std::string regularFont, std::string boldFont, std::string emojiFont)
    : regular_(std::move(regularFont)), bold_(std::move(boldFont)), emojiFont_(std::move(emojiFont)) {
  std::lock_guard lock(libraryMutex());
  if (TTF_Init() != 0) {
    logLine("art", std::string("the font library did not start: ") + TTF_GetError());
    return;
  }
  ready_ = true;
}

TextRaster::~TextRaster() {
  std::lock_guard lock(libraryMutex());
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ready_) TTF_Quit();
}

TTF_Font* TextRaster::font(const std::string& path, int size, int outline) {
  // One open font per file and outline; each text sets the size it needs.
  auto key = std::make_pair(path, std::make_pair(0, outline));
  auto it = fonts_.find(key);
  TTF_Font* f = it != fonts_.end() ? it->second : nullptr;
  if (it == fonts_.end()) {
    if (ready_) {
      std::lock_guard lock(libraryMutex());
      f = TTF_OpenFont(path.c_str(), size);
      if (f && outline > 0) TTF_SetFontOutline(f, outline);
    }
    if (!f && !warned_) {
      logLine("art", "font " + path + " could not be opened; its pictures stay blank");
      warned_ = true;
    }
    fonts_[key] = f;
  }
  if (f && TTF_SetFontSize(f, size) != 0) return nullptr;
  return f;
}

Image TextRaster::plain(const std::string& utf8, const std::string& path, int size, int outline,
                        Colour colour) {
  TTF_Font* f = font(path, size, outline);
  if (!f || utf8.empty()) return Image();
  SDL_Color c{colour.r, colour.g, colour.b, colour.a};
  return fromSurface(TTF_RenderUTF8_Blended(f, utf8.c_str(), c));
}

Image TextRaster::text(const std::string& utf8, const TextLook& look) {
  const std::string& path = look.bold ? bold_ : regular_;
  int o = std::max(look.outline, 0);
  int s = std::max(look.shadow, 0);
  Image body, ring;
  {
    body = plain(utf8, path, look.size, 0, look.colour);
    if (o > 0 && !body.empty()) ring = plain(utf8, path, look.size, o, look.outlineColour);
  }
  if (body.empty()) return body;
  Image out(body.width() + 2 * o + s, body.height() + 2 * o + s);
  if (!ring.empty()) {
    if (s > 0) blit(out, tinted(ring, Colour{0, 0, 0, 150}), s, s);
    blit(out, ring, 0, 0);
  } else if (s > 0) {
    blit(out, tinted(body, Colour{0, 0, 0, 150}), s + o, s + o);
  }
  blit(out, body, o, o);
  return out;
}

int TextRaster::fittingSize(const std::string& utf8, const TextLook& look, int maxWidth, int maxHeight) {
  TTF_Font* f = font(look.bold ? bold_ : regular_, look.size, 0);
  int w = 0, h = 0;
  if (!f || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0 || w <= 0 || h <= 0) return look.size;
  int extra = 2 * std::max(look.outline, 0) + std::max(look.shadow, 0);
  double scale = std::min(1.0, std::min(static_cast<double>(maxWidth - extra) / w,
                                        static_cast<double>(maxHeight - extra) / h));
  return std::max(8, static_cast<int>(look.size * scale));
}

Image TextRaster::emoji(const std::string& utf8, int size) {
  Image glyph = plain(utf8, emojiFont_, kEmojiStrike, 0, colours::white);
  if (glyph.empty()) return glyph;
  PixelBox ink = inkBox(glyph, 0);
  if (ink.empty()) return Image();
  int side = std::max(ink.right - ink.left + 1, ink.bottom - ink.top + 1);
  Image square(side, side);
  for (int y = ink.top; y <= ink.bottom; ++y)
    for (int x = ink.left; x <= ink.right; ++x)
      square.set(x - ink.left + (side - (ink.right - ink.left + 1)) / 2,
                 y - ink.top + (side - (ink.bottom - ink.top + 1)) / 2, glyph.at(x, y));
  return resized(square, size, size);
}

}  // namespace qv::art
