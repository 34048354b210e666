#include "engine/gfx/sdl_canvas.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/gfx/picture_shrink.h"
#include "engine/gfx/texture_stamp.h"

namespace qv {

namespace {

void logSdlFailure(const char* what) { std::fprintf(stderr, "gfx: %s: %s\n", what, SDL_GetError()); }

}  // namespace

TexturePtr makeTargetTexture(SDL_Renderer* renderer, int w, int h, Uint32 format) {
  TexturePtr texture(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, w, h));
  if (!texture) {
    logSdlFailure("cannot make a render target");
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  stampTexture(texture.get());
  return texture;
}

SdlCanvas::VideoSubsystem::~VideoSubsystem() {
  if (held) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SdlCanvas::SdlCanvas(VideoSubsystem video, WindowPtr window, SurfacePtr surface,
                     RendererPtr renderer)
    : video_(std::move(video)), window_(std::move(window)), surface_(std::move(surface)),
      renderer_(std::move(renderer)) {
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

std::unique_ptr<SdlCanvas> SdlCanvas::makeHeadless(int width, int height) {
  if (width <= 0 || height <= 0) {
    std::fprintf(stderr, "gfx: headless canvas of %dx%d refused\n", width, height);
    return nullptr;
  }
  // The software renderer needs a surface of its own; drawing goes to the frame texture.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
  RendererPtr renderer(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr);
  if (!renderer) {
    logSdlFailure("cannot start the software renderer");
    return nullptr;
  }
  std::unique_ptr<SdlCanvas> canvas(
      new SdlCanvas(VideoSubsystem{}, nullptr, std::move(surface), std::move(renderer)));
  canvas->startAtSize(width, height);
  if (!canvas->makeFrameTexture()) return nullptr;
  return canvas;
}

std::unique_ptr<SdlCanvas> SdlCanvas::makeWindow(const std::string& title, int width,
                                                 int height) {
  if (width <= 0 || height <= 0) {
    std::fprintf(stderr, "gfx: window of %dx%d refused\n", width, height);
    return nullptr;
  }
  // The software renderer draws into the window's own surface. Left to itself SDL backs that
  // surface with an OpenGL texture, which without a GPU means a second, GL software renderer
  // (its libraries, threads and a full-window copy each frame) behind the first.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    logSdlFailure("no video");
    return nullptr;
  }
  VideoSubsystem video(true);
  WindowPtr window(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_RESIZABLE));
  if (!window) {
    logSdlFailure("cannot open a window");
    return nullptr;
  }
  // No vsync: the game paces its own frames.
  RendererPtr renderer(SDL_CreateRenderer(window.get(), -1,
                                          SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
  if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer) {
    logSdlFailure("no renderer for the window");
    return nullptr;
  }
  int w = width, h = height;
  SDL_GetWindowSize(window.get(), &w, &h);
  std::unique_ptr<SdlCanvas> canvas(
      new SdlCanvas(std::move(video), std::move(window), nullptr, std::move(renderer)));
  canvas->startAtSize(w, h);
  if (!canvas->makeFrameTexture()) return nullptr;
  return canvas;
}

void SdlCanvas::startAtSize(int w, int h) {
  Canvas::resizeWindow(w, h);
  windowedW_ = windowW_;
  windowedH_ = windowH_;
  setView({0, 0, static_cast<double>(w), static_cast<double>(h)});
  setGuiSize(w, h);
}

bool SdlCanvas::makeFrameTexture() {
  sendFrameDrawing();
  shownKnown_ = false;
  // The software renderer draws on the window's own pixels, which hold the frame as well as a
  // frame texture would: no copy of the whole frame to the window each frame.
  if (window_ && software_) {
    SDL_SetRenderTarget(renderer_.get(), destination());
    return true;
  }
  TexturePtr frame = makeTargetTexture(renderer_.get(), windowW_, windowH_);
  if (!frame) return false;
  SDL_SetTextureBlendMode(frame.get(), SDL_BLENDMODE_NONE);
  frame_ = std::move(frame);
  SDL_SetRenderTarget(renderer_.get(), frame_.get());
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  SDL_SetRenderTarget(renderer_.get(), destination());
  return true;
}

void SdlCanvas::resizeWindow(int w, int h) {
  if (window_) {
    int shownW = 0, shownH = 0;
    SDL_GetWindowSize(window_.get(), &shownW, &shownH);
    if (w > 0 && h > 0 && (shownW != w || shownH != h)) SDL_SetWindowSize(window_.get(), w, h);
  }
  takeSize(w, h);
}

void SdlCanvas::takeSize(int w, int h) {
  const int oldW = windowW_, oldH = windowH_;
  Canvas::resizeWindow(w, h);
  if (windowW_ == oldW && windowH_ == oldH) return;
  if (!makeFrameTexture()) Canvas::resizeWindow(oldW, oldH);  // keep the old frame
  if (!fullscreen()) {
    windowedW_ = windowW_;
    windowedH_ = windowH_;
  }
}

bool SdlCanvas::fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlCanvas::setFullscreen(bool on) {
  if (!window_ || on == fullscreen()) return;
  if (SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    logSdlFailure(on ? "cannot go to full screen" : "cannot leave full screen");
    return;
  }
  // Without a window manager to restore it, SDL leaves the window at the screen's size after full
  // screen: the window goes back to its last windowed size itself. Its size event follows, as for
  // any other resize.
  if (!on) SDL_SetWindowSize(window_.get(), windowedW_, windowedH_);
}

bool SdlCanvas::pumpEvents(Input& input) {
  if (!window_) return true;
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Shown, exposed, moved to another display, or the renderer's textures lost: the window's
    // pixels are drawn again, whatever the next frame draws.
    if (event.type == SDL_WINDOWEVENT || event.type == SDL_RENDER_TARGETS_RESET ||
        event.type == SDL_RENDER_DEVICE_RESET)
      shownKnown_ = false;
    const WindowChange change = events_.apply(event, windowW_, windowH_, input);
    // A drag of the border, maximise or full screen: the frame takes the window's new size, so
    // the picture is never stretched over the window.
    if (change.resized) takeSize(change.width, change.height);
    if (change.toggleFullscreen) setFullscreen(!fullscreen());
    if (change.quit) open = false;
  }
  return open;
}

void SdlCanvas::setTextInput(bool on) {
  if (!window_) return;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

// --- frames ---

SDL_Texture* SdlCanvas::destination() const {
  SDL_Texture* target = targetTexture(currentTarget());
  return target ? target : frame_.get();
}

void SdlCanvas::beginFrame(Colour clear) {
  resetTarget();
  sendFrameDrawing();  // anything drawn between frames
  record_.reset();
  inFrame_ = true;
  SDL_SetRenderTarget(renderer_.get(), frame_.get());
  pendingClear_ = clear;
}

Uint32 SdlCanvas::frameFormat() const {
  if (frame_) return SDL_PIXELFORMAT_ARGB8888;
  const Uint32 format = SDL_GetWindowPixelFormat(window_.get());
  return format == SDL_PIXELFORMAT_UNKNOWN ? Uint32{SDL_PIXELFORMAT_ARGB8888} : format;
}

bool SdlCanvas::drawingOnFrame() const { return SDL_GetRenderTarget(renderer_.get()) == frame_.get(); }

void SdlCanvas::settleClear() {
  if (!pendingClear_ || !drawingOnFrame()) return;
  record_.clear({pendingClear_->r, pendingClear_->g, pendingClear_->b, 255});
  pendingClear_.reset();
}

void SdlCanvas::drawOn(SDL_Texture* texture) {
  flushShapes();  // what is gathered belongs to the target it was gathered for
  if (texture != frame_.get()) {
    if (record_.drawsFrom(texture)) sendFrameDrawing();
    stampTexture(texture);
  }
  SDL_SetRenderTarget(renderer_.get(), texture);
}

void SdlCanvas::sendFrameDrawing() {
  flushShapes();
  SDL_Texture* const current = SDL_GetRenderTarget(renderer_.get());
  if (current != frame_.get()) SDL_SetRenderTarget(renderer_.get(), frame_.get());
  record_.runPending(renderer_.get());
  if (current != frame_.get()) SDL_SetRenderTarget(renderer_.get(), current);
}

void SdlCanvas::renderClear(SDL_Color colour) {
  if (drawingOnFrame()) {
    record_.clear(colour);
    return;
  }
  SDL_SetRenderDrawColor(renderer_.get(), colour.r, colour.g, colour.b, colour.a);
  SDL_RenderClear(renderer_.get());
}

void SdlCanvas::copyTo(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to, SDL_BlendMode blend,
                       SDL_Color colour) {
  if (drawingOnFrame()) {
    record_.copy(texture, from, to, blend, colour);
    return;
  }
  renderCopy(renderer_.get(), texture, from, to, blend, colour);
}

void SdlCanvas::coverFrame(const SDL_Rect& to) {
  if (!pendingClear_ || !drawingOnFrame()) return;
  const SDL_Rect frame{0, 0, windowW_, windowH_};
  SDL_Rect covered{};
  if (SDL_IntersectRect(&to, &frame, &covered) && SDL_RectEquals(&covered, &frame)) pendingClear_.reset();
}

void SdlCanvas::endFrame() {
  resetTarget();
  flushShapes();
  settleClear();
  // Drawn over the frame shown, only the pixels inside `changed` can come out otherwise.
  const std::optional<SDL_Rect> changed =
      shownKnown_ ? record_.changedBox(shownRecord_, windowW_, windowH_) : std::nullopt;
  const bool repeated = changed && SDL_RectEmpty(&*changed);
  if (!changed) {
    sendFrameDrawing();
  } else if (!repeated) {
    SDL_SetRenderTarget(renderer_.get(), frame_.get());
    record_.runWithin(renderer_.get(), *changed);
  } else {
    record_.dropPending();
  }
  forgetUnusedText();
  inFrame_ = false;
  if (window_ && !repeated) {
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    if (frame_) SDL_RenderCopy(renderer_.get(), frame_.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer_.get());
    SDL_SetRenderTarget(renderer_.get(), frame_.get());
  }
  // A repeated record is what the window shows as well as the one before it was.
  std::swap(record_, shownRecord_);
  shownKnown_ = true;
  if (!pendingScreenshot_.empty()) {
    writeScreenshot(pendingScreenshot_);
    pendingScreenshot_.clear();
  }
}

bool SdlCanvas::readPixels(SDL_Texture* source, Uint32 format, void* pixels, int pitch) {
  flushShapes();
  settleClear();
  sendFrameDrawing();
  SDL_SetRenderTarget(renderer_.get(), source);
  const bool read = SDL_RenderReadPixels(renderer_.get(), nullptr, format, pixels, pitch) == 0;
  if (!read) logSdlFailure("cannot read pixels");
  SDL_SetRenderTarget(renderer_.get(), destination());
  return read;
}

bool SdlCanvas::saveScreenshot(const std::string& path) {
  if (path.empty()) {
    std::fprintf(stderr, "gfx: screenshot refused: no file name\n");
    return false;
  }
  if (inFrame_) {
    pendingScreenshot_ = path;
    return true;
  }
  return writeScreenshot(path);
}

bool SdlCanvas::writeScreenshot(const std::string& path) {
  SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, windowW_, windowH_, 32,
                                                 SDL_PIXELFORMAT_ARGB8888));
  if (!shot || !readPixels(frame_.get(), SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch))
    return false;
  if (IMG_SavePNG(shot.get(), path.c_str()) != 0) {
    std::fprintf(stderr, "gfx: cannot write screenshot %s: %s\n", path.c_str(), IMG_GetError());
    return false;
  }
  return true;
}

// --- pictures ---

double SdlCanvas::pictureScale() const {
  const double room = view_.w > 0 && view_.h > 0 ? std::max(windowW_ / view_.w, windowH_ / view_.h) : 1;
  const double scale = std::max(guiScale(), room);
  return std::clamp(std::ceil(scale * 32) / 32, 1.0 / 32, 1.0);
}

namespace {

std::vector<PixelRect> solidBoxes(const Image& strip, int frames) {
  std::vector<PixelRect> boxes;
  const int frameWidth = strip.width() / frames;
  for (int f = 0; f < frames; ++f) boxes.push_back(solidBox(strip, f * frameWidth, frameWidth));
  return boxes;
}

}  // namespace

SdlCanvas::SpriteTexture SdlCanvas::uploadTexture(const Image& strip, int frames, double scale) const {
  const Image shrunk = shrinkStrip(strip, frames, scale);
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<Colour*>(shrunk.data()), shrunk.width(), shrunk.height(), 32,
      shrunk.width() * static_cast<int>(sizeof(Colour)), SDL_PIXELFORMAT_RGBA32));
  std::vector<PixelRect> solid = solidBoxes(shrunk, frames);
  const int frameWidth = shrunk.width() / frames;
  const bool opaque = std::all_of(solid.begin(), solid.end(), [&](const PixelRect& box) {
    return box == PixelRect{0, 0, frameWidth, shrunk.height()};
  });
  // On the software renderer an opaque picture is kept in the frame's own format, so drawing
  // it whole is a copy of memory.
  if (surface && opaque && software_) surface.reset(SDL_ConvertSurfaceFormat(surface.get(), frameFormat(), 0));
  TexturePtr texture(surface ? SDL_CreateTextureFromSurface(renderer_.get(), surface.get())
                             : nullptr);
  if (!texture) {
    logSdlFailure("cannot upload a sprite");
    return {};
  }
  stampTexture(texture.get());
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  return {std::move(texture), {}, scale, frameWidth, shrunk.height(), std::move(solid), false};
}

bool SdlCanvas::onSpriteAdded(SpriteId id, const Image& strip, int frames) {
  SpriteTexture texture = uploadTexture(strip, frames, pictureScale());
  if (!texture.texture) return false;
  if (spriteTextures_.size() <= static_cast<std::size_t>(id)) spriteTextures_.resize(id + 1);
  spriteTextures_[id] = std::move(texture);
  return true;
}

void SdlCanvas::onSpriteDeleted(SpriteId id) {
  sendFrameDrawing();
  // A deferred picture that was never drawn has no texture yet.
  if (static_cast<std::size_t>(id) < spriteTextures_.size()) spriteTextures_[id] = {};
}

void SdlCanvas::onFontDeleted(FontId id) {
  sendFrameDrawing();
  if (static_cast<std::size_t>(id) < atlases_.size())
    for (auto& atlas : atlases_[id]) atlas.reset();
}

SDL_Texture* SdlCanvas::spriteTexture(SpriteId id) {
  if (liveSprite(id) == nullptr) return nullptr;
  if (spriteTextures_.size() <= static_cast<std::size_t>(id)) spriteTextures_.resize(id + 1);
  SpriteTexture& slot = spriteTextures_[id];
  if (isDeferred(id)) {
    const double scale = pictureScale();
    if (!slot.asked || (slot.texture && scale > slot.scale)) uploadDeferred(id, slot, scale);
  }
  return slot.texture.get();
}

// Pixels that cannot be had again keep the texture there is; each scale is asked for once.
void SdlCanvas::uploadDeferred(SpriteId id, SpriteTexture& slot, double scale) {
  slot.asked = true;
  slot.scale = scale;
  const std::optional<Image> strip = deferredPixels(id);
  if (!strip) return;
  SpriteTexture texture = uploadTexture(*strip, liveSprite(id)->info.frames, scale);
  if (!texture.texture) return;
  // A texture about to be replaced may still be waiting in the batch or the frame's record.
  flushShapes();
  if (record_.drawsFrom(slot.texture.get())) sendFrameDrawing();
  slot = std::move(texture);
  slot.asked = true;
}

// --- render targets ---

bool SdlCanvas::onTargetCreated(TargetId id, int w, int h) {
  flushShapes();
  TexturePtr texture = makeTargetTexture(renderer_.get(), w, h);
  if (!texture) return false;
  drawOn(texture.get());
  renderClear({0, 0, 0, 0});
  if (targetTextures_.size() <= static_cast<std::size_t>(id)) targetTextures_.resize(id + 1);
  targetTextures_[id] = std::move(texture);
  drawOn(destination());
  return true;
}

void SdlCanvas::onTargetFreed(TargetId id) {
  sendFrameDrawing();
  targetTextures_[id].reset();
}

// Called with the new target already chosen but the renderer still drawing to the old one.
void SdlCanvas::onTargetChanged() {
  flushShapes();
  drawOn(destination());
}

SDL_Texture* SdlCanvas::targetTexture(TargetId id) const {
  if (liveTarget(id) == nullptr || static_cast<std::size_t>(id) >= targetTextures_.size())
    return nullptr;
  return targetTextures_[id].get();
}

void SdlCanvas::clearTarget(Colour colour) {
  flushShapes();
  settleClear();
  renderClear({colour.r, colour.g, colour.b, colour.a});
}

bool SdlCanvas::readTarget(TargetId id, Image& out) {
  const TargetSlot* slot = liveTarget(id);
  SDL_Texture* texture = targetTexture(id);
  if (slot == nullptr || texture == nullptr) return false;
  Image pixels(slot->width, slot->height);
  if (!readPixels(texture, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                  slot->width * static_cast<int>(sizeof(Colour))))
    return false;
  out = std::move(pixels);
  return true;
}

}  // namespace qv
