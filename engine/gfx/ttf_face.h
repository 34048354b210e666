#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/font_face.h"
#include "engine/gfx/ttf_library.h"

typedef struct _TTF_Font TTF_Font;

namespace qv {

// A TrueType font opened through SDL_ttf. Needs no video: the null canvas measures with it too.
class TtfFace final : public FontFace {
 public:
  // nullptr with a log line when the file cannot be opened or the size is not positive.
  static std::unique_ptr<TtfFace> open(const std::string& path, int pointSize);
  ~TtfFace() override;
  TtfFace(const TtfFace&) = delete;
  TtfFace& operator=(const TtfFace&) = delete;

  TTF_Font* font() const { return font_; }
  int ascent() const;

  bool draws(char32_t) const override { return true; }
  double advance(char32_t c) const override;
  double between(char32_t previous, char32_t c) const override;
  double lineHeight() const override;

 private:
  TtfFace(std::unique_ptr<TtfLibrary> library, TTF_Font* font);

  // Declared first so the library outlives the font it opened.
  std::unique_ptr<TtfLibrary> library_;
  TTF_Font* font_;
  // Advances of the commonest characters (Latin and Cyrillic), asked of FreeType once.
  static constexpr char32_t kCachedChars = 0x600;
  mutable std::array<float, kCachedChars> advances_;
  // Kerning of recent character pairs (FreeType's lookup costs several times a glyph's
  // metrics); direct-mapped, a pair that collides simply replaces the older one.
  struct KerningEntry {
    std::uint64_t pair = 0;  // 0: empty (no pair starts with character 0)
    int kerning = 0;
  };
  static constexpr int kKerningBits = 11;
  static constexpr std::size_t kKerningSlots = std::size_t{1} << kKerningBits;
  mutable std::vector<KerningEntry> kerning_;
};

}  // namespace qv
