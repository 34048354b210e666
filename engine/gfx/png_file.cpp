/*
 * Encodes an image as PNG in memory and optionally saves it. encodePng wraps the pixels in an SDL
 * surface and hands SDL_image a custom stream whose callbacks write into a StringSink. savePng
 * passes the finished bytes to writeFileAtomically, so the file is touched only after encoding has
 * succeeded.
 */
#include "engine/gfx/png_file.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/io/atomic_file.h"

namespace qv {
namespace {

// An SDL stream that writes into a growing string, so the encoder needs no file of its own.
struct StringSink {
  std::string bytes;
  std::size_t at = 0;
};

// Valid only once encodePng has stored the sink's address in the stream.
StringSink& sinkOf(SDL_RWops* stream) { return *static_cast<StringSink*>(stream->hidden.unknown.data1); }

Sint64 sinkSize(SDL_RWops* stream) { return static_cast<Sint64>(sinkOf(stream).bytes.size()); }

// Seeking past the end is allowed; the next write fills the gap with zero bytes. An unmatched
// whence counts from the start.
Sint64 sinkSeek(SDL_RWops* stream, Sint64 offset, int whence) {
  StringSink& sink = sinkOf(stream);
  Sint64 base = 0;
  if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(sink.at);
  if (whence == RW_SEEK_END) base = static_cast<Sint64>(sink.bytes.size());
  const Sint64 target = base + offset;
  if (target < 0) return -1;
  sink.at = static_cast<std::size_t>(target);
  return target;
}

size_t sinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t sinkWrite(SDL_RWops* stream, const void* data, size_t size, size_t count) {
  StringSink& sink = sinkOf(stream);
  const std::size_t length = size * count;
  // Grows only when the write passes the end: 3 bytes written at 4 into a string of 10 overwrite
  // in place.
  if (sink.bytes.size() < sink.at + length) sink.bytes.resize(sink.at + length);
  std::memcpy(sink.bytes.data() + sink.at, data, length);
  sink.at += length;
  return count;
}

// Frees the stream alone, because the sink is a local of encodePng and is still read afterwards.
int sinkClose(SDL_RWops* stream) {
  SDL_FreeRW(stream);
  return 0;
}

}  // namespace

std::optional<std::string> encodePng(const Image& image) {
  // The row length in bytes, width * 4, has to fit an int.
  if (image.empty() || image.width() > INT_MAX / 4) {
    std::fprintf(stderr, "gfx: cannot encode a %dx%d picture as PNG\n", image.width(),
                 image.height());
    return std::nullopt;
  }
  // SDL only reads the pixels when saving; the surface borrows the image's.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<Colour*>(image.data()), image.width(), image.height(), 32, image.width() * 4,
      SDL_PIXELFORMAT_RGBA32);
  SDL_RWops* stream = surface ? SDL_AllocRW() : nullptr;
  if (stream == nullptr) {
    std::fprintf(stderr, "gfx: cannot encode PNG: %s\n", SDL_GetError());
    SDL_FreeSurface(surface);
    return std::nullopt;
  }
  StringSink sink;
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->hidden.unknown.data1 = &sink;
  stream->size = sinkSize;
  stream->seek = sinkSeek;
  stream->read = sinkRead;
  stream->write = sinkWrite;
  stream->close = sinkClose;
  // The final 1 makes SDL_image close the stream, so it must not be freed again here.
  const int result = IMG_SavePNG_RW(surface, stream, 1);
  SDL_FreeSurface(surface);
  if (result != 0 || sink.bytes.empty()) {
    std::fprintf(stderr, "gfx: cannot encode PNG: %s\n", IMG_GetError());
    return std::nullopt;
  }
  return std::move(sink.bytes);
}

bool savePng(const Image& image, const std::filesystem::path& path) {
  const std::optional<std::string> bytes = encodePng(image);
  return bytes && writeFileAtomically(path, *bytes);
}

}  // namespace qv
