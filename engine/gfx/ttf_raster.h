#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/gfx/colour.h"
#include "engine/gfx/image.h"
#include "engine/gfx/ttf_library.h"

typedef struct _TTF_Font TTF_Font;

namespace qv {

// Width and height in pixels of one line of text.
struct TextExtent {
  int width = 0;
  int height = 0;
};

// Lines of text drawn into Images from TrueType font files, for pictures painted in memory.
// Fonts stay open per file and outline thickness until the rasteriser goes; each line sets the
// size it needs. One rasteriser belongs to one thread.
class TtfRaster {
 public:
  TtfRaster() = default;
  ~TtfRaster();
  TtfRaster(const TtfRaster&) = delete;
  TtfRaster& operator=(const TtfRaster&) = delete;

  bool ready() const { return library_.started(); }
  // The line at `size` pixels in one colour; outline > 0 draws only the glyphs' outline of that
  // thickness. Empty when the text is empty or the font cannot be opened (logged once).
  Image line(const std::string& utf8, const std::string& fontPath, int size, int outline,
             Colour colour);
  // The line's extent at `size`; none when the font cannot be opened or measure the text.
  std::optional<TextExtent> measure(const std::string& utf8, const std::string& fontPath, int size);

 private:
  TTF_Font* font(const std::string& path, int size, int outline);

  TtfLibrary library_;
  bool warned_ = false;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace qv
