#pragma once

namespace qv {

// What text layout needs to know of a font, in unscaled pixels. TTF fonts and fonts built from
// glyph strips both answer it, so every backend (with or without pixels) lays text out alike.
class FontFace {
 public:
  virtual ~FontFace() = default;
  // Characters the font does not draw take no room and do not count as neighbours.
  virtual bool draws(char32_t c) const = 0;
  virtual double advance(char32_t c) const = 0;
  // Extra room between two neighbouring glyphs (kerning, fixed spacing).
  virtual double between(char32_t previous, char32_t c) const = 0;
  // Baseline-to-baseline distance of the font's own line spacing.
  virtual double lineHeight() const = 0;
};

}  // namespace qv
