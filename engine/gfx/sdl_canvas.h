#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/gfx/canvas_base.h"
#include "engine/gfx/frame_record.h"
#include "engine/gfx/geometry_batch.h"
#include "engine/gfx/glyph_atlas.h"
#include "engine/gfx/sdl_handles.h"
#include "engine/gfx/shapes.h"
#include "engine/gfx/solid_box.h"
#include "engine/gfx/window_events.h"

namespace qv {

// A texture to draw into, blending and filtered; nullptr with a log line when none can be made.
TexturePtr makeTargetTexture(SDL_Renderer* renderer, int w, int h, Uint32 format = SDL_PIXELFORMAT_ARGB8888);

// The SDL backend. Every frame is drawn into a frame texture the size of the window: headless,
// by the software renderer with no display at all; with a window, by its renderer, the frame
// then copied to the window, except that the software renderer draws on the window's own
// pixels. So the last finished frame can always be read for a screenshot.
//
// What a frame draws on the frame is recorded and sent to the renderer when the frame ends (or
// sooner, before anything it draws from could change). A frame whose record repeats the one the
// window shows is neither drawn nor shown again: its pixels would be the same. Every drawing call
// still does all its own work, so only the renderer's pixel work is spared.
class SdlCanvas final : public CanvasBase {
 public:
  // nullptr with a log line when SDL cannot provide it.
  static std::unique_ptr<SdlCanvas> makeHeadless(int width, int height);
  static std::unique_ptr<SdlCanvas> makeWindow(const std::string& title, int width, int height);

  void resizeWindow(int w, int h) override;
  void setFullscreen(bool on) override;
  bool fullscreen() const override;
  int windowedWidth() const override { return windowedW_; }
  int windowedHeight() const override { return windowedH_; }
  bool pumpEvents(Input& input) override;
  void setTextInput(bool on) override;

  void beginFrame(Colour clear) override;
  void endFrame() override;
  // Asked for during a frame, the picture is taken when the frame is finished.
  bool saveScreenshot(const std::string& path) override;
  bool hasPixels() const override { return true; }

  void drawSprite(SpriteId id, int frame, double x, double y, double xscale, double yscale,
                  double angle, Colour colour, double alpha) override;
  void drawSpriteStretched(SpriteId id, int frame, double x, double y, double w, double h,
                           Colour colour, double alpha) override;
  void drawSpritePart(SpriteId id, int frame, double left, double top, double w, double h,
                      double x, double y, double xscale, double yscale, Colour colour,
                      double alpha) override;

  void fillRect(double x1, double y1, double x2, double y2, Colour colour,
                double alpha) override;
  void outlineRect(double x1, double y1, double x2, double y2, double thickness, Colour colour,
                   double alpha) override;
  void fillCircle(double x, double y, double radius, Colour colour, double alpha) override;
  void outlineCircle(double x, double y, double radius, double thickness, Colour colour,
                     double alpha) override;
  void drawLine(double x1, double y1, double x2, double y2, double width, Colour colour,
                double alpha) override;
  void triangleStrip(std::span<const Vertex> vertices, SpriteId texture, int frame) override;
  void triangleFan(std::span<const Vertex> vertices, SpriteId texture, int frame) override;

  void drawText(double x, double y, std::string_view text, const TextStyle& style) override;

  void clearTarget(Colour colour) override;
  void drawTarget(TargetId id, double x, double y, double xscale, double yscale, Colour colour,
                  double alpha) override;
  bool readTarget(TargetId id, Image& out) override;

 protected:
  bool onSpriteAdded(SpriteId id, const Image& strip, int frames) override;
  void onSpriteDeleted(SpriteId id) override;
  void onFontDeleted(FontId id) override;
  bool onTargetCreated(TargetId id, int w, int h) override;
  void onTargetFreed(TargetId id) override;
  void onTargetChanged() override;

 private:
  // Holds the video subsystem for a window canvas; declared first so it is released last.
  struct VideoSubsystem {
    bool held = false;
    VideoSubsystem() = default;
    explicit VideoSubsystem(bool on) : held(on) {}
    VideoSubsystem(VideoSubsystem&& other) noexcept : held(std::exchange(other.held, false)) {}
    VideoSubsystem& operator=(VideoSubsystem&&) = delete;
    ~VideoSubsystem();
  };

  SdlCanvas(VideoSubsystem video, WindowPtr window, SurfacePtr surface, RendererPtr renderer);
  // Window, view and GUI layer all start at the frame's size.
  void startAtSize(int w, int h);
  // The frame (and the canvas's window size) becomes w x h; the window itself is left as it is.
  void takeSize(int w, int h);
  bool makeFrameTexture();
  // The frame texture, or none where the renderer draws on the window itself.
  SDL_Texture* destination() const;
  // The pixel format of what is drawn on when no render target is chosen: a copy in it is a
  // plain copy of memory.
  Uint32 frameFormat() const;
  // The frame's clear waits for the first drawing on it, which may cover it all and so make
  // the clear needless.
  bool drawingOnFrame() const;
  void settleClear();
  // Drawing goes to `texture` (the frame's own: frame_) from now on. Another texture's content
  // is about to change: it is stamped anew, and what the frame has recorded from it is sent first.
  void drawOn(SDL_Texture* texture);
  // Sends the frame's recorded drawing to the renderer, as must happen before a texture it draws
  // from is changed or freed, or the frame's pixels are read.
  void sendFrameDrawing();
  // Clears, or copies a texture, onto the current target: recorded when that is the frame.
  void renderClear(SDL_Color colour);
  void copyTo(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to, SDL_BlendMode blend, SDL_Color colour);
  void coverFrame(const SDL_Rect& to);
  PixelMapping mapping() const;
  bool readPixels(SDL_Texture* source, Uint32 format, void* pixels, int pitch);
  bool writeScreenshot(const std::string& path);

  // A picture's texture holds its pixels at the scale the window shows them at (never above
  // their own size), so a small window keeps small textures and draws from fewer pixels.
  // A frame as it was last shown at a steady size other than its texture's, ready to copy.
  struct ScaledFrame {
    TexturePtr texture;
    int width = 0;
    int height = 0;
    PixelRect solid;  // see SpriteTexture::solid
    int askedWidth = 0;  // the size asked for last, kept once it is asked for twice running
    int askedHeight = 0;
  };
  struct SpriteTexture {
    TexturePtr texture;
    std::vector<ScaledFrame> scaled;  // by frame, on the software renderer
    double scale = 1;
    int frameWidth = 0;   // in texture pixels
    int height = 0;
    // By frame: a box of the frame no pixel of which lets anything through, copied without
    // blending when the frame is drawn opaque.
    std::vector<PixelRect> solid;
    bool asked = false;   // a deferred picture's pixels have been asked for
  };
  // Window pixels per layer unit, the larger of the two layers', in steps of 1/32, at most 1.
  double pictureScale() const;
  // A deferred picture is uploaded here on its first use, and again when the window has grown
  // to show it larger than its texture holds.
  SDL_Texture* spriteTexture(SpriteId id);
  void uploadDeferred(SpriteId id, SpriteTexture& slot, double scale);
  SpriteTexture uploadTexture(const Image& strip, int frames, double scale) const;
  SDL_Texture* targetTexture(TargetId id) const;
  UvRect frameUv(const SpriteSlot& sprite, int frame, double left, double top, double w,
                 double h) const;
  void drawTexturedQuad(SDL_Texture* texture, const PlacedQuad& quad, const UvRect& uv,
                        SDL_Color colour);
  // Where an unturned quad lands, in destination pixels.
  SDL_FRect pixelBox(const PlacedQuad& quad) const;
  // A deferred picture shown larger than its texture holds is fetched again at its own size.
  void sharpenWhenEnlarged(SpriteId id, const SDL_FRect& box);
  // On the software renderer a whole frame, unturned, is copied pixel for pixel, its place
  // rounded to whole pixels: straight from its texture when it lands within a pixel of the
  // texture's size, else from a copy made at the size it keeps being shown at. Opaque frames
  // drawn opaque have their solid box copied without blending. False when the frame takes the
  // general path.
  bool copyFrame(SpriteId id, int frame, const PlacedQuad& quad, SDL_Color colour);
  ScaledFrame* scaledFrame(SpriteTexture& picture, const SDL_Rect& from, int frame, int w, int h);
  // `solid` is relative to `from`, which is copied unscaled.
  void copyPixels(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to, const PixelRect& solid,
                  SDL_Color colour);
  // Shapes gather while they share a texture and a mapping and go out in one geometry call,
  // when the next shape differs or before anything else uses the renderer.
  GeometryBatch& startShape(SDL_Texture* texture = nullptr);
  GeometryBatch& startShape(SDL_Texture* texture, const PixelMapping& mapping);
  void flushShapes();
  void drawVertices(std::span<const Vertex> vertices, SpriteId texture, int frame,
                    void (*add)(GeometryBatch&, std::span<const Vertex>, const UvRect&));
  GlyphPicture glyphPicture(FontId id, const FontSlot& font, char32_t c, int shrinkLevel);

  // Text drawn the same way (all but place and colour) in consecutive frames is drawn once, in
  // white, into a picture of its size on screen, and copied from then on (software renderer).
  struct TextKey {
    std::string text;
    FontId font = kNoFont;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    double xscale = 1, yscale = 1, wrapWidth = 0, lineSpacing = 0;
    double pixelsX = 1, pixelsY = 1;  // the layer's scale onto the destination
    bool operator==(const TextKey&) const = default;
  };
  struct TextKeyHash {
    std::size_t operator()(const TextKey& key) const;
  };
  struct TextPicture {
    TexturePtr texture;  // none until the text is drawn a second frame running
    SDL_Rect box{};      // in pixels, relative to the anchor's pixel
    std::uint64_t lastFrame = 0;
  };
  // Calls add(glyph, quad) for each glyph, the quad relative to the anchor in layer units.
  template <class Add>
  void forEachGlyphQuad(std::string_view text, const TextStyle& style, const FontSlot& font, Add&& add);
  bool copyText(double x, double y, std::string_view text, const TextStyle& style, const FontSlot& font);
  bool makeTextPicture(std::string_view text, const TextStyle& style, const FontSlot& font,
                       const PixelMapping& onScreen, TextPicture& picture);
  void forgetUnusedText();

  VideoSubsystem video_;
  WindowPtr window_;
  SurfacePtr surface_;  // the headless renderer's (unused) own surface
  RendererPtr renderer_;
  TexturePtr frame_;
  std::optional<Colour> pendingClear_;
  FrameRecord record_;       // the frame being drawn
  FrameRecord shownRecord_;  // the frame the window (or frame texture) shows
  bool shownKnown_ = false;  // false once the window may show something else (a resize, an expose)
  std::vector<SpriteTexture> spriteTextures_;  // by sprite id
  std::vector<TexturePtr> targetTextures_;  // by target id
  // By font id (TTF fonts only), then by shrink level (full size, half, quarter).
  std::vector<std::array<std::unique_ptr<GlyphAtlas>, GlyphAtlas::kShrinks>> atlases_;
  GeometryBatch batch_;
  std::unordered_map<TextKey, TextPicture, TextKeyHash> textPictures_;
  std::uint64_t frames_ = 0;
  SDL_Texture* batchTexture_ = nullptr;
  WindowEventTranslator events_;
  bool inFrame_ = false;
  bool software_ = false;  // the renderer draws with the CPU
  int windowedW_ = 0;
  int windowedH_ = 0;
  std::string pendingScreenshot_;
};

}  // namespace qv
