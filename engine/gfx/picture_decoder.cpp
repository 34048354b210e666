/*
 * Decodes a picture from memory or from a file into an Image, using SDL_image for the formats.
 * Both entry points load an SDL surface and hand it to toImage(), which converts it to RGBA and
 * copies it out. Each failure is logged to stderr and returned as nullopt.
 */
#include "engine/gfx/picture_decoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <climits>
#include <cstring>

namespace qv {

namespace {

// Takes ownership of `loaded` and frees it whether or not the conversion succeeds.
std::optional<Image> toImage(SDL_Surface* loaded) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) {
    std::fprintf(stderr, "gfx: cannot convert picture: %s\n", SDL_GetError());
    return std::nullopt;
  }
  Image image(rgba->w, rgba->h);
  const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
  const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * sizeof(Colour);
  for (int y = 0; y < rgba->h; ++y) {
    // Copied row by row because the surface's pitch may exceed rowBytes. This relies on Colour
    // being four bytes in r, g, b, a order.
    std::memcpy(image.data() + static_cast<std::size_t>(y) * rgba->w,
                source + static_cast<std::size_t>(y) * rgba->pitch, rowBytes);
  }
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace

std::optional<Image> decodePicture(std::span<const std::uint8_t> bytes) {
  // SDL takes the size as an int, so a larger count must be refused before the cast.
  if (bytes.empty() || bytes.size() > INT_MAX) {
    std::fprintf(stderr, "gfx: cannot read picture of %zu bytes\n", bytes.size());
    return std::nullopt;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL_image close the stream, on failure too.
  SDL_Surface* loaded = stream ? IMG_Load_RW(stream, 1) : nullptr;
  if (loaded == nullptr) {
    std::fprintf(stderr, "gfx: cannot read picture of %zu bytes: %s\n", bytes.size(),
                 IMG_GetError());
    return std::nullopt;
  }
  return toImage(loaded);
}

std::optional<Image> loadPicture(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) {
    std::fprintf(stderr, "gfx: cannot read picture %s: %s\n", path.c_str(), IMG_GetError());
    return std::nullopt;
  }
  return toImage(loaded);
}

}  // namespace qv
