#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/gfx/colour.h"
#include "engine/gfx/image.h"
#include "engine/gfx/ink.h"

namespace qv {

class Input;

struct Rect {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
};

// One corner of a triangle strip or fan; u, v are 0..1 over the frame when a sprite textures it.
struct Vertex {
  float x = 0;
  float y = 0;
  Colour colour = colours::white;
  float u = 0;
  float v = 0;
};

using SpriteId = int;
using FontId = int;
using TargetId = int;
inline constexpr SpriteId kNoSprite = -1;
inline constexpr FontId kNoFont = -1;
inline constexpr TargetId kNoTarget = -1;

struct SpriteInfo {
  std::string name;
  int width = 0;   // of one frame, in pixels
  int height = 0;
  int frames = 1;
  double originX = 0;
  double originY = 0;
  bool builtIn = true;  // registered at start rather than made at run time from a file or bytes
};

// The pixels of a deferred picture: the whole strip, or nullopt when they cannot be had.
using PixelSource = std::function<std::optional<Image>()>;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
  FontId font = kNoFont;
  HAlign halign = HAlign::Left;
  VAlign valign = VAlign::Top;
  Colour colour = colours::white;
  double alpha = 1.0;
  double xscale = 1.0;
  double yscale = 1.0;
  double angle = 0.0;          // degrees, counterclockwise
  double wrapWidth = -1.0;     // unscaled pixels; <= 0 means no wrapping
  double lineSpacing = -1.0;   // unscaled pixels between baselines; <= 0 means the font's own
};

enum class Layer { Room, Gui };

// Everything the game draws goes through a Canvas. Two layers: the room layer is seen through
// the view rectangle, stretched over the window; the GUI layer has its own size and is fitted
// into the window with its proportions kept (see guiScale).
// Sprite, font and target ids stay valid until deleted; an unknown id draws nothing.
//
// Backends: the SDL canvas (a window, or headless an off-screen software surface) and the
// null canvas, which keeps all bookkeeping and metrics but produces no pixels.
class Canvas {
 public:
  virtual ~Canvas() = default;

  // --- window, view and layers (bookkeeping shared by every backend) ---
  int windowWidth() const { return windowW_; }
  int windowHeight() const { return windowH_; }
  virtual void resizeWindow(int w, int h);
  // Full screen over the window's display and back; a canvas without a window has none.
  virtual void setFullscreen(bool) {}
  virtual bool fullscreen() const { return false; }
  // The size the window has (or will have again) out of full screen.
  virtual int windowedWidth() const { return windowW_; }
  virtual int windowedHeight() const { return windowH_; }
  const Rect& view() const { return view_; }
  void setView(const Rect& view) { view_ = view; }
  double guiWidth() const { return guiW_; }
  double guiHeight() const { return guiH_; }
  void setGuiSize(double w, double h);
  Layer layer() const { return layer_; }
  virtual void setLayer(Layer layer) { layer_ = layer; }

  // The GUI layer keeps its proportions: it is scaled evenly to the largest box that fits the
  // window, centred. When its proportions are the window's it fills the window exactly; after a
  // resize to other proportions its controls keep their shapes and the room shows around them.
  double guiScale() const;
  double guiLeft() const { return (windowW_ - guiW_ * guiScale()) / 2; }
  double guiTop() const { return (windowH_ - guiH_ * guiScale()) / 2; }
  double windowToGuiX(double wx) const { return (wx - guiLeft()) / guiScale(); }
  double windowToGuiY(double wy) const { return (wy - guiTop()) / guiScale(); }
  double guiToWindowX(double gx) const { return guiLeft() + gx * guiScale(); }
  double guiToWindowY(double gy) const { return guiTop() + gy * guiScale(); }
  double windowToRoomX(double wx) const { return view_.x + wx / windowW_ * view_.w; }
  double windowToRoomY(double wy) const { return view_.y + wy / windowH_ * view_.h; }
  double roomToWindowX(double rx) const { return (rx - view_.x) / view_.w * windowW_; }
  double roomToWindowY(double ry) const { return (ry - view_.y) / view_.h * windowH_; }

  // --- window events ---
  // Feeds window input into `input` and returns false once the window asks to close.
  // Backends without a window feed nothing.
  virtual bool pumpEvents(Input& input) = 0;
  // Asks the platform for typed text (on phones: the on-screen keyboard); desktop has none.
  virtual void setTextInput(bool on) = 0;

  // --- frame ---
  virtual void beginFrame(Colour clear) = 0;
  virtual void endFrame() = 0;
  // Saves the last finished frame as PNG; false (with a log line) when the backend has no
  // pixels or the file cannot be written.
  virtual bool saveScreenshot(const std::string& path) = 0;
  virtual bool hasPixels() const = 0;

  // --- sprites ---
  // `strip` holds `frames` frames of equal width side by side.
  virtual SpriteId addSprite(const std::string& name, const Image& strip, int frames,
                             double originX, double originY) = 0;
  // Pictures made at run time (not built in); kNoSprite with a log line on failure.
  virtual SpriteId addSpriteFromFile(const std::string& name, const std::string& path,
                                     int frames, double originX, double originY) = 0;
  virtual SpriteId addSpriteFromBytes(const std::string& name,
                                      std::span<const std::uint8_t> bytes, int frames,
                                      double originX, double originY) = 0;
  virtual SpriteId addSpriteFromTarget(const std::string& name, TargetId target, int frames,
                                       double originX, double originY) = 0;
  // A picture computed at run time (a mask, a crop): like addSprite, but not built in.
  virtual SpriteId addSpriteFromImage(const std::string& name, const Image& strip, int frames,
                                      double originX, double originY) = 0;
  // A built-in picture whose size, frames, origin and inked columns (one span per frame) are
  // known now and whose pixels are asked for once, when a backend first needs them (its first
  // draw). A picture never drawn so costs no memory; a backend without pixels never asks.
  // Pixels that cannot be had, or of another size, leave the picture drawing nothing.
  virtual SpriteId addDeferredSprite(const SpriteInfo& info, std::vector<InkSpan> ink,
                                     PixelSource pixels) = 0;
  virtual void deleteSprite(SpriteId id) = 0;
  virtual SpriteId findSprite(std::string_view name) const = 0;
  // nullptr for an unknown id.
  virtual const SpriteInfo* spriteInfo(SpriteId id) const = 0;

  virtual void drawSprite(SpriteId id, int frame, double x, double y, double xscale = 1,
                          double yscale = 1, double angle = 0, Colour colour = colours::white,
                          double alpha = 1) = 0;
  // The frame stretched over the rectangle (origin ignored).
  virtual void drawSpriteStretched(SpriteId id, int frame, double x, double y, double w,
                                   double h, Colour colour = colours::white,
                                   double alpha = 1) = 0;
  // The part (left, top, w, h) of the frame, its top-left corner at (x, y).
  virtual void drawSpritePart(SpriteId id, int frame, double left, double top, double w,
                              double h, double x, double y, double xscale = 1,
                              double yscale = 1, Colour colour = colours::white,
                              double alpha = 1) = 0;

  // --- shapes ---
  virtual void fillRect(double x1, double y1, double x2, double y2, Colour colour,
                        double alpha = 1) = 0;
  virtual void outlineRect(double x1, double y1, double x2, double y2, double thickness,
                           Colour colour, double alpha = 1) = 0;
  virtual void fillCircle(double x, double y, double radius, Colour colour,
                          double alpha = 1) = 0;
  virtual void outlineCircle(double x, double y, double radius, double thickness,
                             Colour colour, double alpha = 1) = 0;
  virtual void drawLine(double x1, double y1, double x2, double y2, double width,
                        Colour colour, double alpha = 1) = 0;
  // Vertex colours carry alpha; `texture` (optional) maps u, v over one frame of a sprite.
  virtual void triangleStrip(std::span<const Vertex> vertices, SpriteId texture = kNoSprite,
                             int frame = 0) = 0;
  virtual void triangleFan(std::span<const Vertex> vertices, SpriteId texture = kNoSprite,
                           int frame = 0) = 0;

  // --- text ---
  virtual FontId addTtfFont(const std::string& name, const std::string& path,
                            int pointSize) = 0;
  // A font from a glyph strip: frame i of `strip` is the glyph of the i-th character of
  // `characters` (UTF-8). Proportional fonts use each glyph's inked width; `spacing` is
  // added between glyphs.
  virtual FontId addSpriteFont(const std::string& name, SpriteId strip,
                               std::string_view characters, bool proportional,
                               int spacing) = 0;
  virtual FontId findFont(std::string_view name) const = 0;
  // Fonts made for a while (a bubble's font) are released here; the strip sprite stays.
  virtual void deleteFont(FontId id) = 0;
  virtual void drawText(double x, double y, std::string_view text, const TextStyle& style) = 0;
  // Unscaled size of the text as drawText would lay it out with this style's wrap and spacing.
  virtual double textWidth(std::string_view text, const TextStyle& style) const = 0;
  virtual double textHeight(std::string_view text, const TextStyle& style) const = 0;

  // --- render targets ---
  virtual TargetId createTarget(int w, int h) = 0;
  virtual void freeTarget(TargetId id) = 0;
  virtual bool targetExists(TargetId id) const = 0;
  // Drawing goes into the target (in its own pixel coordinates) until resetTarget().
  virtual void setTarget(TargetId id) = 0;
  virtual void resetTarget() = 0;
  virtual void clearTarget(Colour colour) = 0;
  virtual void drawTarget(TargetId id, double x, double y, double xscale = 1,
                          double yscale = 1, Colour colour = colours::white,
                          double alpha = 1) = 0;
  // Copies the target's pixels (for picture work done on the CPU, such as masks); false when
  // the backend has no pixels or the id is unknown.
  virtual bool readTarget(TargetId id, Image& out) = 0;

 protected:
  int windowW_ = 450;
  int windowH_ = 800;
  Rect view_{0, 0, 450, 800};
  double guiW_ = 450;
  double guiH_ = 800;
  Layer layer_ = Layer::Room;
};

inline void Canvas::resizeWindow(int w, int h) {
  windowW_ = w > 0 ? w : 1;
  windowH_ = h > 0 ? h : 1;
}

inline double Canvas::guiScale() const {
  const double byWidth = windowW_ / guiW_;
  const double byHeight = windowH_ / guiH_;
  return byWidth < byHeight ? byWidth : byHeight;
}

inline void Canvas::setGuiSize(double w, double h) {
  guiW_ = w > 0 ? w : 1;
  guiH_ = h > 0 ? h : 1;
}

}  // namespace qv
