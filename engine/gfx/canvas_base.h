#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/canvas.h"
#include "engine/gfx/font_face.h"
#include "engine/gfx/ink.h"
#include "engine/gfx/name_index.h"
#include "engine/gfx/sprite_font_face.h"
#include "engine/gfx/text_layout.h"
#include "engine/gfx/ttf_face.h"

namespace qv {

// The part of a canvas that makes no pixels: the registries of sprites, fonts and targets,
// and text metrics. Every backend derives from it, so the null canvas keeps exactly the
// bookkeeping and metrics of the SDL one. Backends add pixels through the on* hooks.
// Ids are never reused, so a stale id stays unknown rather than naming a newer thing.
class CanvasBase : public Canvas {
 public:
  SpriteId addSprite(const std::string& name, const Image& strip, int frames, double originX,
                     double originY) override;
  SpriteId addSpriteFromFile(const std::string& name, const std::string& path, int frames,
                             double originX, double originY) override;
  SpriteId addSpriteFromBytes(const std::string& name, std::span<const std::uint8_t> bytes,
                              int frames, double originX, double originY) override;
  SpriteId addSpriteFromTarget(const std::string& name, TargetId target, int frames,
                               double originX, double originY) override;
  SpriteId addSpriteFromImage(const std::string& name, const Image& strip, int frames,
                              double originX, double originY) override;
  SpriteId addDeferredSprite(const SpriteInfo& info, std::vector<InkSpan> ink,
                             PixelSource pixels) override;
  void deleteSprite(SpriteId id) override;
  SpriteId findSprite(std::string_view name) const override;
  const SpriteInfo* spriteInfo(SpriteId id) const override;

  FontId addTtfFont(const std::string& name, const std::string& path, int pointSize) override;
  FontId addSpriteFont(const std::string& name, SpriteId strip, std::string_view characters,
                       bool proportional, int spacing) override;
  FontId findFont(std::string_view name) const override;
  void deleteFont(FontId id) override;
  double textWidth(std::string_view text, const TextStyle& style) const override;
  double textHeight(std::string_view text, const TextStyle& style) const override;

  TargetId createTarget(int w, int h) override;
  void freeTarget(TargetId id) override;
  bool targetExists(TargetId id) const override;
  void setTarget(TargetId id) override;
  void resetTarget() override;

 protected:
  struct SpriteSlot {
    SpriteInfo info;
    int stripWidth = 0;
    std::vector<InkSpan> ink;  // per frame
    PixelSource source;  // where a deferred picture's pixels come from, as often as asked
    bool alive = false;
  };
  struct FontSlot {
    std::string name;
    std::unique_ptr<TtfFace> ttf;
    std::unique_ptr<SpriteFontFace> glyphStrip;
    SpriteId strip = kNoSprite;
    bool alive = false;
    const FontFace& face() const;
  };
  struct TargetSlot {
    int width = 0;
    int height = 0;
    bool alive = false;
  };

  // Hooks for the pixels; false refuses the new thing.
  virtual bool onSpriteAdded(SpriteId, const Image&, int /*frames*/) { return true; }
  virtual void onSpriteDeleted(SpriteId) {}
  virtual void onFontDeleted(FontId) {}
  virtual bool onTargetCreated(TargetId, int, int) { return true; }
  virtual void onTargetFreed(TargetId) {}
  virtual void onTargetChanged() {}

  // A deferred picture's pixels, asked for anew at each call: a backend asks once, and again
  // only when it wants them at a larger scale (nullopt with a log line when they cannot be had
  // or do not fit its size, and for pictures that are not deferred).
  std::optional<Image> deferredPixels(SpriteId id) const;
  bool isDeferred(SpriteId id) const;
  // nullptr for unknown or deleted ids.
  const SpriteSlot* liveSprite(SpriteId id) const;
  const FontSlot* liveFont(FontId id) const;
  const TargetSlot* liveTarget(TargetId id) const;
  TargetId currentTarget() const { return currentTarget_; }
  double lineSpacing(const TextStyle& style, const FontFace& face) const;
  TextLayout& layout() const { return layout_; }

 private:
  SpriteId registerSprite(const std::string& name, const Image& strip, int frames,
                          double originX, double originY, bool builtIn);

  std::vector<SpriteSlot> sprites_;
  NameIndex spriteNames_;
  std::vector<FontSlot> fonts_;
  NameIndex fontNames_;
  std::vector<TargetSlot> targets_;
  TargetId currentTarget_ = kNoTarget;
  mutable TextLayout layout_;
};

}  // namespace qv
