// Sprites, shapes and render targets on the SDL canvas.
#include <algorithm>
#include <cmath>

#include "engine/gfx/sdl_canvas.h"

namespace qv {

namespace {

int wrapFrame(int frame, int frames) { return ((frame % frames) + frames) % frames; }

}  // namespace

PixelMapping SdlCanvas::mapping() const {
  if (const TargetSlot* target = liveTarget(currentTarget()))
    return {0, 0, 1, 1, target->height};  // the target's own pixels
  if (layer_ == Layer::Room) {
    const double w = view_.w > 0 ? view_.w : 1;
    const double h = view_.h > 0 ? view_.h : 1;
    return {view_.x, view_.y, windowW_ / w, windowH_ / h, windowH_};
  }
  const double scale = guiScale();
  return {-guiLeft() / scale, -guiTop() / scale, scale, scale, windowH_};
}

UvRect SdlCanvas::frameUv(const SpriteSlot& sprite, int frame, double left, double top,
                          double w, double h) const {
  const double frameLeft = wrapFrame(frame, sprite.info.frames) * sprite.info.width;
  const double stripW = sprite.stripWidth, stripH = sprite.info.height;
  return {static_cast<float>((frameLeft + left) / stripW), static_cast<float>(top / stripH),
          static_cast<float>((frameLeft + left + w) / stripW),
          static_cast<float>((top + h) / stripH)};
}

GeometryBatch& SdlCanvas::startShape(SDL_Texture* texture) {
  const PixelMapping now = mapping();
  if (!batch_.empty() && (texture != batchTexture_ || !(now == batch_.mapping()))) flushShapes();
  if (batch_.empty()) batch_.begin(now);
  batchTexture_ = texture;
  return batch_;
}

void SdlCanvas::flushShapes() {
  batch_.draw(renderer_.get(), batchTexture_);
  batchTexture_ = nullptr;
}

void SdlCanvas::drawTexturedQuad(SDL_Texture* texture, const PlacedQuad& quad, const UvRect& uv,
                                 SDL_Color colour) {
  addQuad(startShape(texture), quad, uv, colour);
}

bool SdlCanvas::copyUnscaled(SpriteId id, int frame, const PlacedQuad& quad, SDL_Color colour) {
  if (!software_ || quad.angle != 0) return false;
  const SpriteTexture& picture = spriteTextures_[id];
  const SpriteSlot* sprite = liveSprite(id);
  const PixelMapping m = mapping();
  const double left = (quad.x + quad.left - m.originX) * m.scaleX;
  const double top = (quad.y + quad.top - m.originY) * m.scaleY;
  const double w = (quad.right - quad.left) * m.scaleX;
  const double h = (quad.bottom - quad.top) * m.scaleY;
  if (std::abs(w - picture.frameWidth) >= 1 || std::abs(h - picture.height) >= 1) return false;
  flushShapes();
  const SDL_Rect from{wrapFrame(frame, sprite->info.frames) * picture.frameWidth, 0, picture.frameWidth,
                      picture.height};
  const SDL_Rect to{static_cast<int>(std::lround(left + (w - picture.frameWidth) / 2)),
                    static_cast<int>(std::lround(top + (h - picture.height) / 2)), picture.frameWidth,
                    picture.height};
  SDL_Texture* texture = picture.texture.get();
  SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
  SDL_SetTextureAlphaMod(texture, colour.a);
  // An opaque picture drawn opaque covers what is under it: no need to read it.
  SDL_SetTextureBlendMode(texture, picture.opaque && colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(renderer_.get(), texture, &from, &to);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return true;
}

// --- sprites ---

void SdlCanvas::drawSprite(SpriteId id, int frame, double x, double y, double xscale,
                           double yscale, double angle, Colour colour, double alpha) {
  const SpriteSlot* sprite = liveSprite(id);
  SDL_Texture* texture = spriteTexture(id);
  if (sprite == nullptr || texture == nullptr) return;
  const SpriteInfo& info = sprite->info;
  const PlacedQuad quad{x,
                        y,
                        -info.originX * xscale,
                        -info.originY * yscale,
                        (info.width - info.originX) * xscale,
                        (info.height - info.originY) * yscale,
                        angle};
  if (copyUnscaled(id, frame, quad, sdlColour(colour, alpha))) return;
  drawTexturedQuad(texture, quad, frameUv(*sprite, frame, 0, 0, info.width, info.height),
                   sdlColour(colour, alpha));
}

void SdlCanvas::drawSpriteStretched(SpriteId id, int frame, double x, double y, double w,
                                    double h, Colour colour, double alpha) {
  const SpriteSlot* sprite = liveSprite(id);
  SDL_Texture* texture = spriteTexture(id);
  if (sprite == nullptr || texture == nullptr) return;
  if (copyUnscaled(id, frame, {x, y, 0, 0, w, h, 0}, sdlColour(colour, alpha))) return;
  drawTexturedQuad(texture, {x, y, 0, 0, w, h, 0},
                   frameUv(*sprite, frame, 0, 0, sprite->info.width, sprite->info.height),
                   sdlColour(colour, alpha));
}

void SdlCanvas::drawSpritePart(SpriteId id, int frame, double left, double top, double w,
                               double h, double x, double y, double xscale, double yscale,
                               Colour colour, double alpha) {
  const SpriteSlot* sprite = liveSprite(id);
  SDL_Texture* texture = spriteTexture(id);
  if (sprite == nullptr || texture == nullptr) return;
  // Only the part inside the frame is drawn, where it would lie in the whole part.
  const double partLeft = std::max(left, 0.0), partTop = std::max(top, 0.0);
  const double partRight = std::min(left + w, static_cast<double>(sprite->info.width));
  const double partBottom = std::min(top + h, static_cast<double>(sprite->info.height));
  if (partRight <= partLeft || partBottom <= partTop) return;
  const double drawX = x + (partLeft - left) * xscale, drawY = y + (partTop - top) * yscale;
  drawTexturedQuad(
      texture,
      {drawX, drawY, 0, 0, (partRight - partLeft) * xscale, (partBottom - partTop) * yscale, 0},
      frameUv(*sprite, frame, partLeft, partTop, partRight - partLeft, partBottom - partTop),
      sdlColour(colour, alpha));
}

// --- shapes ---

void SdlCanvas::fillRect(double x1, double y1, double x2, double y2, Colour colour,
                         double alpha) {
  addRect(startShape(), x1, y1, x2, y2, sdlColour(colour, alpha));
}

void SdlCanvas::outlineRect(double x1, double y1, double x2, double y2, double thickness,
                            Colour colour, double alpha) {
  addRectOutline(startShape(), x1, y1, x2, y2, thickness, sdlColour(colour, alpha));
}

void SdlCanvas::fillCircle(double x, double y, double radius, Colour colour, double alpha) {
  addDisc(startShape(), x, y, radius, sdlColour(colour, alpha));
}

void SdlCanvas::outlineCircle(double x, double y, double radius, double thickness,
                              Colour colour, double alpha) {
  addRing(startShape(), x, y, radius, thickness, sdlColour(colour, alpha));
}

void SdlCanvas::drawLine(double x1, double y1, double x2, double y2, double width,
                         Colour colour, double alpha) {
  addLine(startShape(), x1, y1, x2, y2, width, sdlColour(colour, alpha));
}

void SdlCanvas::drawVertices(std::span<const Vertex> vertices, SpriteId texture, int frame,
                             void (*add)(GeometryBatch&, std::span<const Vertex>,
                                         const UvRect&)) {
  SDL_Texture* picture = nullptr;
  UvRect uv;
  if (texture != kNoSprite) {
    const SpriteSlot* sprite = liveSprite(texture);
    picture = spriteTexture(texture);
    if (sprite == nullptr || picture == nullptr) return;
    uv = frameUv(*sprite, frame, 0, 0, sprite->info.width, sprite->info.height);
  }
  add(startShape(picture), vertices, uv);
}

void SdlCanvas::triangleStrip(std::span<const Vertex> vertices, SpriteId texture, int frame) {
  drawVertices(vertices, texture, frame, addStrip);
}

void SdlCanvas::triangleFan(std::span<const Vertex> vertices, SpriteId texture, int frame) {
  drawVertices(vertices, texture, frame, addFan);
}

// --- render targets ---

void SdlCanvas::drawTarget(TargetId id, double x, double y, double xscale, double yscale,
                           Colour colour, double alpha) {
  const TargetSlot* target = liveTarget(id);
  SDL_Texture* texture = targetTexture(id);
  if (target == nullptr || texture == nullptr || id == currentTarget()) return;
  drawTexturedQuad(texture, {x, y, 0, 0, target->width * xscale, target->height * yscale, 0},
                   {}, sdlColour(colour, alpha));
}

}  // namespace qv
