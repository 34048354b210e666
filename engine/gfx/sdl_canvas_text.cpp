// Text on the SDL canvas: laid out by the shared layout, drawn glyph by glyph from cached
// pictures; glyphs of one texture go out in one geometry call with the shapes around them.
#include "engine/gfx/sdl_canvas.h"

namespace qv {

GlyphPicture SdlCanvas::glyphPicture(FontId id, const FontSlot& font, char32_t c) {
  if (font.ttf) {
    if (atlases_.size() <= static_cast<std::size_t>(id)) atlases_.resize(id + 1);
    if (!atlases_[id]) atlases_[id] = std::make_unique<GlyphAtlas>(renderer_.get(), *font.ttf);
    return atlases_[id]->glyph(c);
  }
  const SpriteSlot* strip = liveSprite(font.strip);
  const SpriteGlyph* glyph = font.glyphStrip->glyph(c);
  if (strip == nullptr || glyph == nullptr) return {};
  GlyphPicture picture;
  picture.texture = spriteTexture(font.strip);
  picture.uv = frameUv(*strip, glyph->frame, glyph->left, 0, glyph->width, strip->info.height);
  picture.width = glyph->width;
  picture.height = strip->info.height;
  return picture;
}

void SdlCanvas::drawText(double x, double y, std::string_view text, const TextStyle& style) {
  const FontSlot* font = liveFont(style.font);
  if (font == nullptr || text.empty()) return;
  const FontFace& face = font->face();
  TextLayout& lines = layout();
  lines.build(text, face, style.wrapWidth);
  const double spacing = lineSpacing(style, face);
  const double blockHeight = static_cast<double>(lines.lines().size()) * spacing;
  double lineTop = style.valign == VAlign::Top      ? 0
                   : style.valign == VAlign::Middle ? -blockHeight / 2
                                                    : -blockHeight;
  const SDL_Color colour = sdlColour(style.colour, style.alpha);
  for (const TextLine& line : lines.lines()) {
    const double left = style.halign == HAlign::Left     ? 0
                        : style.halign == HAlign::Center ? -line.width / 2
                                                         : -line.width;
    forEachGlyph(text, line.begin, line.end, face, [&](char32_t c, double pen) {
      const GlyphPicture glyph = glyphPicture(style.font, *font, c);
      if (glyph.texture == nullptr) return;
      const double gx = left + pen + glyph.offsetX, gy = lineTop + glyph.offsetY;
      addQuad(startShape(glyph.texture),
              {x, y, gx * style.xscale, gy * style.yscale, (gx + glyph.width) * style.xscale,
               (gy + glyph.height) * style.yscale, style.angle},
              glyph.uv, colour);
    });
    lineTop += spacing;
  }
}

}  // namespace qv
