// Sprites, shapes and render targets on the SDL canvas.
#include <algorithm>
#include <cmath>

#include "engine/gfx/sdl_canvas.h"

namespace qv {

namespace {

// Brings any frame number, negative ones included, into 0..frames-1. C++'s % keeps the sign of its
// left operand, hence the second step: frame -1 of 4 gives -1, then 3. `frames` must not be 0.
int wrapFrame(int frame, int frames) { return ((frame % frames) + frames) % frames; }

}  // namespace

// Gives the origin and scale that turn layer units into destination pixels, as (unit - origin) *
// scale. A live render target comes first, whatever the layer; otherwise the layer decides.
PixelMapping SdlCanvas::mapping() const {
  if (const TargetSlot* target = liveTarget(currentTarget()))
    return {0, 0, 1, 1, target->height};  // the target's own pixels
  if (layer_ == Layer::Room) {
    // An empty or negative view counts as one unit, so the divisions below stay finite.
    const double w = view_.w > 0 ? view_.w : 1;
    const double h = view_.h > 0 ? view_.h : 1;
    return {view_.x, view_.y, windowW_ / w, windowH_ / h, windowH_};
  }
  const double scale = guiScale();
  // The origin is the GUI's left and top margin expressed in GUI units. With a margin of 100
  // pixels and a scale of 2 it is -50, so unit 0 lands on pixel 100 and unit 10 on pixel 120.
  return {-guiLeft() / scale, -guiTop() / scale, scale, scale, windowH_};
}

// Frames lie side by side in one strip. The result is a fraction of the sprite's own strip size,
// not of the texture's, so it holds at whatever scale the texture was uploaded. With 32-pixel
// frames in a 128-pixel strip, frame 5 of 4 wraps to 1 and spans 0.25 to 0.5.
UvRect SdlCanvas::frameUv(const SpriteSlot& sprite, int frame, double left, double top,
                          double w, double h) const {
  const double frameLeft = wrapFrame(frame, sprite.info.frames) * sprite.info.width;
  const double stripW = sprite.stripWidth, stripH = sprite.info.height;
  return {static_cast<float>((frameLeft + left) / stripW), static_cast<float>(top / stripH),
          static_cast<float>((frameLeft + left + w) / stripW),
          static_cast<float>((top + h) / stripH)};
}

GeometryBatch& SdlCanvas::startShape(SDL_Texture* texture) { return startShape(texture, mapping()); }

// Returns the batch ready for one more shape, sending what it holds first if the texture or
// mapping differs. Callers add their shape at once and keep no reference.
GeometryBatch& SdlCanvas::startShape(SDL_Texture* texture, const PixelMapping& now) {
  if (!batch_.empty() && (texture != batchTexture_ || !(now == batch_.mapping()))) flushShapes();
  if (batch_.empty()) batch_.begin(now);
  // Set only after the possible flush above, which resets it to nullptr.
  batchTexture_ = texture;
  return batch_;
}

// Ends the current batch: recorded when drawing goes to the frame, handed straight to the renderer
// otherwise. Whatever bypasses the batch must call this first, or shapes asked for earlier would
// land on top of it.
void SdlCanvas::flushShapes() {
  // The waiting clear has to go ahead of the shapes, or it would wipe them out. An empty batch
  // leaves it waiting.
  if (!batch_.empty()) settleClear();
  if (drawingOnFrame()) {
    record_.geometry(batchTexture_, batch_.vertices(), batch_.indices());
    batch_.clear();
  } else {
    batch_.draw(renderer_.get(), batchTexture_);
  }
  batchTexture_ = nullptr;
}

void SdlCanvas::drawTexturedQuad(SDL_Texture* texture, const PlacedQuad& quad, const UvRect& uv,
                                 SDL_Color colour) {
  addQuad(startShape(texture), quad, uv, colour);
}

// Ignores the quad's angle, so it is right only for unturned quads. Width or height comes out
// negative for a mirrored quad. With origin 0 and scale 2, x 10 and edges -4 to 4 give a box at
// 12, 16 wide.
SDL_FRect SdlCanvas::pixelBox(const PlacedQuad& quad) const {
  const PixelMapping m = mapping();
  return {static_cast<float>((quad.x + quad.left - m.originX) * m.scaleX),
          static_cast<float>((quad.y + quad.top - m.originY) * m.scaleY),
          static_cast<float>((quad.right - quad.left) * m.scaleX),
          static_cast<float>((quad.bottom - quad.top) * m.scaleY)};
}

// Expects spriteTexture(id) to have succeeded already. It may replace the picture's texture, so
// callers must fetch the pointer again afterwards.
void SdlCanvas::sharpenWhenEnlarged(SpriteId id, const SDL_FRect& box) {
  SpriteTexture& picture = spriteTextures_[id];
  if (picture.scale >= 1 || !isDeferred(id) || !picture.texture) return;
  // Mirrored boxes have negative sizes, hence the absolute values. One pixel of excess is
  // tolerated before a new upload.
  if (std::abs(box.w) > picture.frameWidth + 1 || std::abs(box.h) > picture.height + 1)
    uploadDeferred(id, picture, 1);
}

void SdlCanvas::copyPixels(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to, const PixelRect& solid,
                           SDL_Color colour) {
  // A frame that begins with a copy over all of it need not be cleared first.
  if (colour.a == 255 && solid.x == 0 && solid.y == 0 && solid.w == from.w && solid.h == from.h) coverFrame(to);
  // Must follow coverFrame, which can make the waiting clear needless, and precede the copies,
  // which a later clear would erase.
  settleClear();
  if (colour.a == 255 && !solid.empty()) {
    // Opaque pixels drawn opaque cover what is under them: nothing there need be read. Only
    // the bands around the solid box are blended.
    const SDL_Rect inner{from.x + solid.x, from.y + solid.y, solid.w, solid.h};
    const SDL_Rect innerTo{to.x + solid.x, to.y + solid.y, solid.w, solid.h};
    copyTo(texture, inner, innerTo, SDL_BLENDMODE_NONE, colour);
    const int below = solid.y + solid.h, right = solid.x + solid.w;
    // The bands above and below take the full width, those at the sides only the solid box's
    // height, so no pixel is blended twice. A 10 x 10 frame with a 6 x 6 box at 2,2 gives two
    // bands of 10 x 2 and two of 2 x 6: 64 pixels, which with the box's 36 make 100.
    const SDL_Rect bands[] = {{0, 0, from.w, solid.y},
                              {0, below, from.w, from.h - below},
                              {0, solid.y, solid.x, solid.h},
                              {right, solid.y, from.w - right, solid.h}};
    for (const SDL_Rect& band : bands) {
      // Where the solid box touches the frame's edge, that band is empty.
      if (band.w <= 0 || band.h <= 0) continue;
      const SDL_Rect part{from.x + band.x, from.y + band.y, band.w, band.h};
      const SDL_Rect partTo{to.x + band.x, to.y + band.y, band.w, band.h};
      copyTo(texture, part, partTo, SDL_BLENDMODE_BLEND, colour);
    }
  } else {
    copyTo(texture, from, to, SDL_BLENDMODE_BLEND, colour);
  }
}

// Returns the frame's kept copy at w x h, or nullptr when the caller should draw it the general
// way. `frame` must already be wrapped. The pointer leads into picture.scaled and is lost when a
// later frame makes that vector grow. Requests are counted per call, so two draws at one new size
// within a single frame are enough to make a copy.
SdlCanvas::ScaledFrame* SdlCanvas::scaledFrame(SpriteTexture& picture, const SDL_Rect& from, int frame, int w,
                                               int h) {
  if (picture.scaled.size() <= static_cast<std::size_t>(frame)) picture.scaled.resize(frame + 1);
  ScaledFrame& scaled = picture.scaled[frame];
  if (scaled.texture && scaled.width == w && scaled.height == h) return &scaled;
  // A size that changes from frame to frame (a picture growing or shrinking) is drawn as it
  // comes; one asked for twice running is worth a copy.
  if (scaled.askedWidth != w || scaled.askedHeight != h) {
    scaled.askedWidth = w;
    scaled.askedHeight = h;
    return nullptr;
  }
  const PixelRect solid = picture.solid.size() > static_cast<std::size_t>(frame) ? picture.solid[frame] : PixelRect{};
  // An opaque frame's copy is kept in the frame's own format, so drawing it is a copy of memory.
  const bool opaque = solid == PixelRect{0, 0, from.w, from.h};
  TexturePtr texture = makeTargetTexture(renderer_.get(), w, h, opaque ? frameFormat() : Uint32{SDL_PIXELFORMAT_ARGB8888});
  if (!texture) return nullptr;
  // The copy it replaces may still be drawn from in the frame's record.
  if (record_.drawsFrom(scaled.texture.get())) sendFrameDrawing();
  drawOn(texture.get());
  // Without blending, the new texture's former content plays no part and the picture's alpha
  // carries over as it is. White leaves the colours alone; the tint is applied each time the copy
  // is drawn.
  renderCopy(renderer_.get(), picture.texture.get(), from, {0, 0, w, h}, SDL_BLENDMODE_NONE, {255, 255, 255, 255});
  drawOn(destination());
  // This frees the copy held before, which is why the record drawing from it was sent first.
  scaled = {std::move(texture), w, h, scaledSolidBox(solid, from.w, from.h, w, h), w, h};
  return &scaled;
}

// The caller must have checked that the sprite is live and has a texture; neither is checked again
// here.
bool SdlCanvas::copyFrame(SpriteId id, int frame, const PlacedQuad& quad, SDL_Color colour) {
  if (!software_ || quad.angle != 0) return false;
  const SDL_FRect box = pixelBox(quad);
  if (box.w < 1 || box.h < 1) return false;  // mirrored or too small to matter
  SpriteTexture& picture = spriteTextures_[id];
  const int shown = wrapFrame(frame, liveSprite(id)->info.frames);
  const SDL_Rect from{shown * picture.frameWidth, 0, picture.frameWidth, picture.height};
  // Copies bypass the shape batch, so shapes gathered earlier go out now to stay underneath.
  flushShapes();
  if (std::abs(box.w - picture.frameWidth) < 1 && std::abs(box.h - picture.height) < 1) {
    // The unscaled copy is centred in the box it was asked to fill. A 32-pixel frame in a box at
    // 10.4, 32.6 wide, starts at 10.7, rounded to 11.
    const SDL_Rect to{static_cast<int>(std::lround(box.x + (box.w - from.w) / 2)),
                      static_cast<int>(std::lround(box.y + (box.h - from.h) / 2)), from.w, from.h};
    copyPixels(picture.texture.get(), from, to, picture.solid[shown], colour);
    return true;
  }
  const int w = static_cast<int>(std::lround(box.w)), h = static_cast<int>(std::lround(box.h));
  if (w > 2 * windowW_ || h > 2 * windowH_) return false;  // mostly off the window: no copy that large
  ScaledFrame* scaled = scaledFrame(picture, from, shown, w, h);
  // Happens on the first request for a new size, among other cases; the caller then draws a
  // textured quad instead.
  if (scaled == nullptr) return false;
  const SDL_Rect to{static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)), w, h};
  copyPixels(scaled->texture.get(), {0, 0, w, h}, to, scaled->solid, colour);
  return true;
}

// --- sprites ---

void SdlCanvas::drawSprite(SpriteId id, int frame, double x, double y, double xscale,
                           double yscale, double angle, Colour colour, double alpha) {
  const SpriteSlot* sprite = liveSprite(id);
  SDL_Texture* texture = spriteTexture(id);
  if (sprite == nullptr || texture == nullptr) return;
  const SpriteInfo& info = sprite->info;
  // The edges are measured from the sprite's origin, which sits at x, y and is the point it turns
  // about. Width 32, origin 8 and xscale 2 give -16 to 48. A negative scale swaps the edges,
  // mirroring the picture.
  const PlacedQuad quad{x,
                        y,
                        -info.originX * xscale,
                        -info.originY * yscale,
                        (info.width - info.originX) * xscale,
                        (info.height - info.originY) * yscale,
                        angle};
  if (angle == 0) sharpenWhenEnlarged(id, pixelBox(quad));
  if (copyFrame(id, frame, quad, sdlColour(colour, alpha))) return;
  // The texture is fetched again because sharpenWhenEnlarged may have replaced the one found
  // above.
  drawTexturedQuad(spriteTexture(id), quad, frameUv(*sprite, frame, 0, 0, info.width, info.height),
                   sdlColour(colour, alpha));
}

void SdlCanvas::drawSpriteStretched(SpriteId id, int frame, double x, double y, double w,
                                    double h, Colour colour, double alpha) {
  const SpriteSlot* sprite = liveSprite(id);
  SDL_Texture* texture = spriteTexture(id);
  if (sprite == nullptr || texture == nullptr) return;
  // Here x, y is the top left corner: the sprite's origin is ignored, and w and h are in layer
  // units whatever the sprite's size.
  const PlacedQuad quad{x, y, 0, 0, w, h, 0};
  sharpenWhenEnlarged(id, pixelBox(quad));
  if (copyFrame(id, frame, quad, sdlColour(colour, alpha))) return;
  drawTexturedQuad(spriteTexture(id), quad,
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
  // Clipping to the frame also keeps the neighbouring frames of the strip out of the picture.
  const double partRight = std::min(left + w, static_cast<double>(sprite->info.width));
  const double partBottom = std::min(top + h, static_cast<double>(sprite->info.height));
  if (partRight <= partLeft || partBottom <= partTop) return;
  // What is cut off at the left or top moves the start by the same amount, scaled. With left -4, w
  // 10, xscale 2 and x 100, pixels 0 to 6 are drawn from 108, 12 units wide.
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
  // Colour goes in with each shape and does not split the batch, so untextured shapes of different
  // kinds and colours can share one geometry call.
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

// Shared by strips and fans, which differ only in the `add` function that turns the vertices into
// triangles.
void SdlCanvas::drawVertices(std::span<const Vertex> vertices, SpriteId texture, int frame,
                             void (*add)(GeometryBatch&, std::span<const Vertex>,
                                         const UvRect&)) {
  SDL_Texture* picture = nullptr;
  UvRect uv;
  if (texture != kNoSprite) {
    const SpriteSlot* sprite = liveSprite(texture);
    picture = spriteTexture(texture);
    // A sprite that was named but cannot be had draws nothing, rather than falling back to plain
    // coloured triangles.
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
  // A target is not drawn onto itself: a texture cannot be read while it is being rendered to.
  if (target == nullptr || texture == nullptr || id == currentTarget()) return;
  drawTexturedQuad(texture, {x, y, 0, 0, target->width * xscale, target->height * yscale, 0},
                   {}, sdlColour(colour, alpha));
}

}  // namespace qv
