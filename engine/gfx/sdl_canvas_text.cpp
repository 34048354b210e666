// Text on the SDL canvas: laid out by the shared layout, drawn glyph by glyph from cached
// pictures; glyphs of one texture go out in one geometry call with the shapes around them.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/gfx/sdl_canvas.h"

namespace qv {

namespace {

// Which shrunk glyphs to draw text with at this many screen pixels per glyph pixel: the renderer's
// sampling keeps the strokes of a picture shown at half its size or more.
int shrinkLevelFor(double pixelsPerGlyphPixel) {
  // The bounds are inclusive, and the level becomes a divisor of 1, 2 or 4 in glyphPicture. At 0.3
  // screen pixels per glyph pixel, level 1 is chosen, and a glyph shrunk by 2 is then shown at 0.6
  // of its size.
  if (pixelsPerGlyphPixel <= 0.25) return 2;
  if (pixelsPerGlyphPixel <= 0.5) return 1;
  return 0;
}

}  // namespace

// A TrueType font takes its glyphs from an atlas made on first use, one for each font and shrink
// level. A strip font ignores the level and cuts its glyph out of a sprite frame. A picture
// without a texture tells forEachGlyphQuad to skip the glyph.
GlyphPicture SdlCanvas::glyphPicture(FontId id, const FontSlot& font, char32_t c, int shrinkLevel) {
  if (font.ttf) {
    // Grow the table before taking the reference below, since growing may move the entries.
    if (atlases_.size() <= static_cast<std::size_t>(id)) atlases_.resize(id + 1);
    std::unique_ptr<GlyphAtlas>& atlas = atlases_[id][static_cast<std::size_t>(shrinkLevel)];
    if (!atlas) atlas = std::make_unique<GlyphAtlas>(renderer_.get(), *font.ttf, 1 << shrinkLevel);
    return atlas->glyph(c);
  }
  const SpriteSlot* strip = liveSprite(font.strip);
  const SpriteGlyph* glyph = font.glyphStrip->glyph(c);
  if (strip == nullptr || glyph == nullptr) return {};
  GlyphPicture picture;
  picture.texture = spriteTexture(font.strip);
  // Only the glyph's own columns of the frame are shown, at the strip's full height, so this
  // region has the same size as the picture.
  picture.uv = frameUv(*strip, glyph->frame, glyph->left, 0, glyph->width, strip->info.height);
  picture.width = glyph->width;
  picture.height = strip->info.height;
  return picture;
}

// Lays the text out and hands `add` one quad per glyph that has a picture. Alignment and scale are
// already applied, relative to the text's anchor; the pivot stays at (0, 0) for drawText to move,
// while makeTextPicture uses it as it is.
template <class Add>
void SdlCanvas::forEachGlyphQuad(std::string_view text, const TextStyle& style, const FontSlot& font,
                                 Add&& add) {
  const FontFace& face = font.face();
  // The layout is shared and rebuilt by each call, so `add` must not lay out other text while the
  // lines are being walked.
  TextLayout& lines = layout();
  lines.build(text, face, style.wrapWidth);
  const double spacing = lineSpacing(style, face);
  const PixelMapping onScreen = mapping();
  // The axis that shrinks more decides. The sign is dropped because a negative scale only mirrors
  // the text.
  const int shrinkLevel = shrinkLevelFor(std::min(std::abs(style.xscale * onScreen.scaleX),
                                                  std::abs(style.yscale * onScreen.scaleY)));
  const double blockHeight = static_cast<double>(lines.lines().size()) * spacing;
  // Positions stay in unscaled font units until the quad is made. Three lines at spacing 20 make a
  // block of 60, so Middle puts the line tops at -30, -10 and 10.
  double lineTop = style.valign == VAlign::Top      ? 0
                   : style.valign == VAlign::Middle ? -blockHeight / 2
                                                    : -blockHeight;
  for (const TextLine& line : lines.lines()) {
    const double left = style.halign == HAlign::Left     ? 0
                        : style.halign == HAlign::Center ? -line.width / 2
                                                         : -line.width;
    forEachGlyph(text, line.begin, line.end, face, [&](char32_t c, double pen) {
      const GlyphPicture glyph = glyphPicture(style.font, font, c, shrinkLevel);
      if (glyph.texture == nullptr) return;
      const double gx = left + pen + glyph.offsetX, gy = lineTop + glyph.offsetY;
      // A negative scale leaves right below left, or bottom below top; code that measures these
      // quads has to sort the ends first.
      add(glyph, PlacedQuad{0, 0, gx * style.xscale, gy * style.yscale, (gx + glyph.width) * style.xscale,
                            (gy + glyph.height) * style.yscale, style.angle});
    });
    lineTop += spacing;
  }
}

void SdlCanvas::drawText(double x, double y, std::string_view text, const TextStyle& style) {
  const FontSlot* font = liveFont(style.font);
  if (font == nullptr || text.empty()) return;
  if (copyText(x, y, text, style, *font)) return;
  const SDL_Color colour = sdlColour(style.colour, style.alpha);
  // Every glyph gets the text's anchor as its pivot, so rotated text turns as one block instead of
  // each glyph turning on its own.
  forEachGlyphQuad(text, style, *font, [&](const GlyphPicture& glyph, PlacedQuad quad) {
    quad.x = x;
    quad.y = y;
    addQuad(startShape(glyph.texture), quad, glyph.uv, colour);
  });
}

// --- text kept as pictures ---

std::size_t SdlCanvas::TextKeyHash::operator()(const TextKey& key) const {
  std::size_t h = std::hash<std::string>{}(key.text);
  for (const double d : {key.xscale, key.yscale, key.wrapWidth, key.lineSpacing, key.pixelsX, key.pixelsY})
    h = h * 31 + std::hash<double>{}(d);
  return h * 31 + static_cast<std::size_t>(key.font * 9 + static_cast<int>(key.halign) * 3 + static_cast<int>(key.valign));
}

// Returns false when the caller must draw the glyphs itself: without the software renderer, for
// turned text, for text not seen just before, or when no picture could be made.
bool SdlCanvas::copyText(double x, double y, std::string_view text, const TextStyle& style, const FontSlot& font) {
  if (!software_ || style.angle != 0) return false;
  const PixelMapping onScreen = mapping();
  // The picture is made in destination pixels, so the mapping's scale is part of the key. Its
  // origin is not, so text that only moves keeps its picture; nor is the colour, which is applied
  // on copying.
  TextKey key{std::string(text), style.font,      style.halign,     style.valign,   style.xscale,
              style.yscale,      style.wrapWidth, style.lineSpacing, onScreen.scaleX, onScreen.scaleY};
  auto [found, fresh] = textPictures_.try_emplace(std::move(key));
  TextPicture& picture = found->second;
  // Text that changes from frame to frame is drawn as it comes; text seen again is kept.
  const bool seenBefore = !fresh && picture.lastFrame + 1 >= frames_;
  // Set only after the test above has read the old value: text last drawn in frame 7 counts as
  // seen again in frames 7 and 8, but not in 9.
  picture.lastFrame = frames_;
  if (!picture.texture && (!seenBefore || !makeTextPicture(text, style, font, onScreen, picture))) return false;
  // Shapes gathered earlier must go out first, or they would land on top of this text.
  flushShapes();
  // The anchor is rounded to a whole pixel and the box is kept relative to it, so the picture is
  // copied pixel for pixel. With the anchor at 100 and box.x at -30, the copy starts at 70.
  const int anchorX = static_cast<int>(std::lround((x - onScreen.originX) * onScreen.scaleX));
  const int anchorY = static_cast<int>(std::lround((y - onScreen.originY) * onScreen.scaleY));
  const SDL_Rect to{anchorX + picture.box.x, anchorY + picture.box.y, picture.box.w, picture.box.h};
  copyPixels(picture.texture.get(), {0, 0, picture.box.w, picture.box.h}, to, {},
             sdlColour(style.colour, style.alpha));
  return true;
}

// Walks the glyphs twice, first to measure the box they cover and then to draw them into a texture
// of that size. `picture` is changed only once everything has succeeded.
bool SdlCanvas::makeTextPicture(std::string_view text, const TextStyle& style, const FontSlot& font,
                                const PixelMapping& onScreen, TextPicture& picture) {
  double left = 0, top = 0, right = 0, bottom = 0;
  // The first quad sets the bounds outright, so the starting zeros don't stretch a box that lies
  // away from the anchor.
  bool inked = false;
  forEachGlyphQuad(text, style, font, [&](const GlyphPicture&, const PlacedQuad& q) {
    const double x0 = std::min(q.left, q.right) * onScreen.scaleX, x1 = std::max(q.left, q.right) * onScreen.scaleX;
    const double y0 = std::min(q.top, q.bottom) * onScreen.scaleY, y1 = std::max(q.top, q.bottom) * onScreen.scaleY;
    left = inked ? std::min(left, x0) : x0;
    right = inked ? std::max(right, x1) : x1;
    top = inked ? std::min(top, y0) : y0;
    bottom = inked ? std::max(bottom, y1) : y1;
    inked = true;
  });
  if (!inked) return false;
  // Rounded outwards so that partly covered edge pixels fit: -3.2 to 7.5 gives x = -4 and a width
  // of 12.
  const SDL_Rect box{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                     static_cast<int>(std::ceil(right) - std::floor(left)),
                     static_cast<int>(std::ceil(bottom) - std::floor(top))};
  if (box.w <= 0 || box.h <= 0) return false;
  flushShapes();
  TexturePtr texture = makeTargetTexture(renderer_.get(), box.w, box.h);
  if (!texture) return false;
  drawOn(texture.get());
  // Clear white, so the white glyphs blend into white and only their coverage shows in alpha.
  renderClear({255, 255, 255, 0});
  // Puts the box's corner at pixel 0 of the texture. With box.x = -4 and a scale of 2 the origin
  // is -2, so a quad edge at -1.6 lands at pixel 0.8.
  const PixelMapping inPicture{box.x / onScreen.scaleX, box.y / onScreen.scaleY, onScreen.scaleX, onScreen.scaleY,
                               box.h};
  const SDL_Color white{255, 255, 255, 255};
  forEachGlyphQuad(text, style, font, [&](const GlyphPicture& glyph, const PlacedQuad& quad) {
    addQuad(startShape(glyph.texture, inPicture), quad, glyph.uv, white);
  });
  drawOn(destination());
  picture.texture = std::move(texture);
  picture.box = box;
  return true;
}

// Text not drawn for a second is let go (its texture with it), so changing text keeps nothing.
void SdlCanvas::forgetUnusedText() {
  // This is the frame count copyText compares against, so it must advance once per frame for "seen
  // again" to hold.
  ++frames_;
  constexpr std::uint64_t kKeptFrames = 30;
  // The sweep runs on every 30th call only. Text last drawn in frame 29 goes at frame 60, but text
  // from frame 30 stays until 90.
  if (frames_ % kKeptFrames != 0) return;
  std::erase_if(textPictures_, [&](const auto& entry) { return entry.second.lastFrame + kKeptFrames < frames_; });
}

}  // namespace qv
