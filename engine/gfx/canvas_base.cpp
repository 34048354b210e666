/*
 * Keeps sprites, fonts and render targets in vectors where a thing's index is its id, and measures
 * text, leaving pixels to virtual hooks. Adding appends a slot, asks the hook if there is one, and
 * only then marks the slot alive; sprites and fonts are also entered in a name index. Deleting
 * runs the hook while the slot is still alive, then marks it dead without erasing it, so other ids
 * keep their place. Lookups by id go through liveSlot, which hides dead slots. Both text
 * measurements rebuild the one mutable layout_, so each overwrites the result of the last.
 */
#include "engine/gfx/canvas_base.h"

#include <cstdio>
#include <utility>

#include "engine/gfx/picture_decoder.h"

namespace qv {

namespace {

// With three slots, ids 0 to 2 are looked up and -1 or 3 give nullptr, as does a slot that is not
// alive. The pointer leads into the vector, so it must not be kept across an addition, which may
// move the slots.
template <class Slot>
const Slot* liveSlot(const std::vector<Slot>& slots, int id) {
  if (id < 0 || id >= static_cast<int>(slots.size())) return nullptr;
  const Slot& slot = slots[id];
  return slot.alive ? &slot : nullptr;
}

}  // namespace

// addTtfFont sets one face and addSpriteFont the other. After deleteFont both are null, so a slot
// must come from liveFont before its face is asked for.
const FontFace& CanvasBase::FontSlot::face() const {
  if (ttf) return *ttf;
  return *glyphStrip;
}

const CanvasBase::SpriteSlot* CanvasBase::liveSprite(SpriteId id) const {
  return liveSlot(sprites_, id);
}
const CanvasBase::FontSlot* CanvasBase::liveFont(FontId id) const { return liveSlot(fonts_, id); }
const CanvasBase::TargetSlot* CanvasBase::liveTarget(TargetId id) const {
  return liveSlot(targets_, id);
}

// --- sprites ---

SpriteId CanvasBase::registerSprite(const std::string& name, const Image& strip, int frames,
                                    double originX, double originY, bool builtIn) {
  // frames is tested before it divides. The quotient is tested too because a strip narrower than
  // its frame count gives frames of no width: 3 pixels in 4 frames is 0.
  if (strip.empty() || frames <= 0 || strip.width() / frames <= 0) {
    std::fprintf(stderr, "gfx: sprite '%s' refused: %dx%d pixels in %d frames\n", name.c_str(),
                 strip.width(), strip.height(), frames);
    return kNoSprite;
  }
  // The size before the append is the index the new slot gets.
  const SpriteId id = static_cast<SpriteId>(sprites_.size());
  SpriteSlot& slot = sprites_.emplace_back();
  // The division drops a remainder: 100 pixels in 3 frames gives frames 33 wide, while stripWidth
  // keeps the full 100.
  slot.info = {name, strip.width() / frames, strip.height(), frames, originX, originY, builtIn};
  slot.stripWidth = strip.width();
  slot.ink = scanInk(strip, frames);
  // The slot is not alive yet, so liveSprite(id) gives nullptr inside the hook. A hook must not
  // add sprites, since `slot` refers into the vector. When it refuses, the dead slot stays and its
  // id is used up.
  if (!onSpriteAdded(id, strip, frames)) {
    slot.ink.clear();
    return kNoSprite;
  }
  slot.alive = true;
  // The name is entered only after the hook has agreed, so a refused sprite cannot be found by
  // name.
  spriteNames_.add(name, id);
  return id;
}

SpriteId CanvasBase::addSprite(const std::string& name, const Image& strip, int frames,
                               double originX, double originY) {
  return registerSprite(name, strip, frames, originX, originY, true);
}

SpriteId CanvasBase::addSpriteFromImage(const std::string& name, const Image& strip, int frames,
                                        double originX, double originY) {
  return registerSprite(name, strip, frames, originX, originY, false);
}

SpriteId CanvasBase::addSpriteFromFile(const std::string& name, const std::string& path,
                                       int frames, double originX, double originY) {
  const std::optional<Image> picture = loadPicture(path);
  if (!picture) return kNoSprite;
  return registerSprite(name, *picture, frames, originX, originY, false);
}

SpriteId CanvasBase::addSpriteFromBytes(const std::string& name,
                                        std::span<const std::uint8_t> bytes, int frames,
                                        double originX, double originY) {
  const std::optional<Image> picture = decodePicture(bytes);
  if (!picture) return kNoSprite;
  return registerSprite(name, *picture, frames, originX, originY, false);
}

// Reads the target's pixels once, at this call, and registers them like any other strip, to be
// split into `frames` side by side.
SpriteId CanvasBase::addSpriteFromTarget(const std::string& name, TargetId target, int frames,
                                         double originX, double originY) {
  const TargetSlot* slot = liveTarget(target);
  if (slot == nullptr) {
    std::fprintf(stderr, "gfx: sprite '%s' refused: no target %d\n", name.c_str(), target);
    return kNoSprite;
  }
  Image picture;
  // A backend without pixels keeps the bookkeeping of a blank picture of the target's size.
  if (!readTarget(target, picture)) picture = Image(slot->width, slot->height);
  return registerSprite(name, picture, frames, originX, originY, false);
}

// Registers a sprite from its size and ink alone: neither the pixel source nor onSpriteAdded is
// called here. A backend learns of it through isDeferred and gets the picture through
// deferredPixels.
SpriteId CanvasBase::addDeferredSprite(const SpriteInfo& info, std::vector<InkSpan> ink,
                                       PixelSource pixels) {
  if (info.width <= 0 || info.height <= 0 || info.frames <= 0 ||
      ink.size() != static_cast<std::size_t>(info.frames) || !pixels) {
    std::fprintf(stderr, "gfx: deferred sprite '%s' refused: %dx%d pixels in %d frames\n",
                 info.name.c_str(), info.width, info.height, info.frames);
    return kNoSprite;
  }
  const SpriteId id = static_cast<SpriteId>(sprites_.size());
  SpriteSlot& slot = sprites_.emplace_back();
  slot.info = info;
  // Overrides whatever the caller's info said.
  slot.info.builtIn = true;
  // info.width is the width of one frame: 4 frames of 32 make a strip of 128, the width
  // deferredPixels later insists on.
  slot.stripWidth = info.width * info.frames;
  slot.ink = std::move(ink);
  slot.source = std::move(pixels);
  slot.alive = true;
  spriteNames_.add(info.name, id);
  return id;
}

bool CanvasBase::isDeferred(SpriteId id) const {
  const SpriteSlot* slot = liveSprite(id);
  return slot != nullptr && slot->source;
}

std::optional<Image> CanvasBase::deferredPixels(SpriteId id) const {
  const SpriteSlot* slot = liveSprite(id);
  if (slot == nullptr || !slot->source) return std::nullopt;
  std::optional<Image> strip = slot->source();
  if (!strip) {
    std::fprintf(stderr, "gfx: the pixels of sprite '%s' could not be had\n", slot->info.name.c_str());
    return std::nullopt;
  }
  // The strip must have exactly the registered size, since the frame width and ink were fixed
  // without seeing it. Four frames of 32x20 must arrive as 128x20.
  if (strip->width() != slot->stripWidth || strip->height() != slot->info.height) {
    std::fprintf(stderr, "gfx: the pixels of sprite '%s' are %dx%d, not %dx%d\n", slot->info.name.c_str(),
                 strip->width(), strip->height(), slot->stripWidth, slot->info.height);
    return std::nullopt;
  }
  return strip;
}

void CanvasBase::deleteSprite(SpriteId id) {
  if (liveSprite(id) == nullptr) return;
  SpriteSlot& slot = sprites_[id];
  // The hook comes first, while liveSprite still finds the slot and its info.
  onSpriteDeleted(id);
  spriteNames_.remove(slot.info.name, id);
  slot.alive = false;
  slot.ink = {};
  slot.source = nullptr;
}

SpriteId CanvasBase::findSprite(std::string_view name) const {
  return spriteNames_.find(name, kNoSprite);
}

// The pointer leads into sprites_, so it holds only until another sprite is added.
const SpriteInfo* CanvasBase::spriteInfo(SpriteId id) const {
  const SpriteSlot* slot = liveSprite(id);
  return slot ? &slot->info : nullptr;
}

// --- fonts ---

FontId CanvasBase::addTtfFont(const std::string& name, const std::string& path, int pointSize) {
  // The face is opened before a slot is taken, so a font that cannot be opened uses up no id.
  std::unique_ptr<TtfFace> face = TtfFace::open(path, pointSize);
  if (!face) return kNoFont;
  const FontId id = static_cast<FontId>(fonts_.size());
  FontSlot& slot = fonts_.emplace_back();
  slot.name = name;
  slot.ttf = std::move(face);
  slot.alive = true;
  fontNames_.add(name, id);
  return id;
}

FontId CanvasBase::addSpriteFont(const std::string& name, SpriteId strip,
                                 std::string_view characters, bool proportional, int spacing) {
  const SpriteSlot* sprite = liveSprite(strip);
  if (sprite == nullptr || characters.empty()) {
    std::fprintf(stderr, "gfx: font '%s' refused: no sprite %d or no characters\n",
                 name.c_str(), strip);
    return kNoFont;
  }
  const FontId id = static_cast<FontId>(fonts_.size());
  FontSlot& slot = fonts_.emplace_back();
  slot.name = name;
  // The glyph metrics come from the strip's per-frame ink and frame size. `sprite` is still valid
  // here because the append above grew fonts_, not sprites_.
  slot.glyphStrip = std::make_unique<SpriteFontFace>(characters, sprite->ink, sprite->info.width,
                                                     sprite->info.height, proportional, spacing);
  slot.strip = strip;
  slot.alive = true;
  fontNames_.add(name, id);
  return id;
}

FontId CanvasBase::findFont(std::string_view name) const { return fontNames_.find(name, kNoFont); }

void CanvasBase::deleteFont(FontId id) {
  if (liveFont(id) == nullptr) return;
  FontSlot& slot = fonts_[id];
  // The hook must run before the faces are released below, so that it can still use them.
  onFontDeleted(id);
  fontNames_.remove(slot.name, id);
  slot.alive = false;
  slot.ttf.reset();
  slot.glyphStrip.reset();
}

double CanvasBase::lineSpacing(const TextStyle& style, const FontFace& face) const {
  // Zero or a negative value in the style means the font's own spacing.
  return style.lineSpacing > 0 ? style.lineSpacing : face.lineHeight();
}

double CanvasBase::textWidth(std::string_view text, const TextStyle& style) const {
  const FontSlot* font = liveFont(style.font);
  if (font == nullptr) return 0;
  // Overwrites the shared layout_ although the method is const; a caller still reading an earlier
  // layout must finish first.
  layout_.build(text, font->face(), style.wrapWidth);
  return layout_.width();
}

double CanvasBase::textHeight(std::string_view text, const TextStyle& style) const {
  const FontSlot* font = liveFont(style.font);
  if (font == nullptr) return 0;
  layout_.build(text, font->face(), style.wrapWidth);
  // Every line counts in full, the last one too: 3 lines at a spacing of 20 give 60.
  return static_cast<double>(layout_.lines().size()) * lineSpacing(style, font->face());
}

// --- render targets ---

TargetId CanvasBase::createTarget(int w, int h) {
  if (w <= 0 || h <= 0) {
    std::fprintf(stderr, "gfx: render target of %dx%d refused\n", w, h);
    return kNoTarget;
  }
  const TargetId id = static_cast<TargetId>(targets_.size());
  // Pushed dead and brought to life only once the hook agrees; a refusal leaves the dead slot and
  // its id behind.
  targets_.push_back({w, h, false});
  if (!onTargetCreated(id, w, h)) return kNoTarget;
  targets_[id].alive = true;
  return id;
}

void CanvasBase::freeTarget(TargetId id) {
  if (liveTarget(id) == nullptr) return;
  // The target is unset while it is still alive, so onTargetChanged runs before onTargetFreed and
  // the backend is off it by then.
  if (currentTarget_ == id) resetTarget();
  onTargetFreed(id);
  targets_[id].alive = false;
}

bool CanvasBase::targetExists(TargetId id) const { return liveTarget(id) != nullptr; }

// An unknown id leaves the current target as it was. Setting the same target again still calls the
// hook, unlike resetTarget, which does nothing when no target is set.
void CanvasBase::setTarget(TargetId id) {
  if (liveTarget(id) == nullptr) return;
  currentTarget_ = id;
  onTargetChanged();
}

void CanvasBase::resetTarget() {
  if (currentTarget_ == kNoTarget) return;
  currentTarget_ = kNoTarget;
  onTargetChanged();
}

}  // namespace qv
