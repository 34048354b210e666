/*
 * Builds new pictures by drawing a source onto an off-screen target, editing the pixels read back
 * and registering the result as a sprite. Each maker follows the same path: cropTarget draws the
 * covering crop, pictureFrom applies the edit and frees the target, and the source is released
 * only once a new sprite exists, so a failed call leaves the source in place. sprite_mask_spr
 * first renders its mask at the final size, so that picture and mask match pixel for pixel.
 */
#include "game/ui/picture_masks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game.h"
#include "engine/base/log.h"

namespace qv::game {
namespace {

constexpr Colour kClear{0, 0, 0, 0};

Canvas& canvas() { return Game::current().canvas(); }

void releaseSource(SpriteId picture) {
  if (!isSpriteNative(picture)) canvas().deleteSprite(picture);
}

// A fresh w x h target with `paint` drawn into it; kNoTarget (logged) when none can be made.
template <class Paint>
TargetId paintTarget(int w, int h, Paint&& paint) {
  Canvas& c = canvas();
  TargetId target = c.createTarget(w, h);
  if (target == kNoTarget) {
    logLine("ui", "picture mask: no drawing target of " + std::to_string(w) + "x" +
                      std::to_string(h));
    return kNoTarget;
  }
  // The target is cleared before painting, so whatever `paint` does not cover stays transparent.
  c.setTarget(target);
  c.clearTarget(kClear);
  paint(c);
  // Without this, later drawing would still go to this target.
  c.resetTarget();
  return target;
}

// The source drawn to cover a w x h target, as cropPlan says.
TargetId cropTarget(SpriteId picture, int w, int h, int alignH, int alignV) {
  const SpriteInfo* info = canvas().spriteInfo(picture);
  if (!info || w <= 0 || h <= 0) {
    logLine("ui", "picture mask: nothing to crop");
    return kNoTarget;
  }
  CropPlan plan = cropPlan(info->width, info->height, w, h, alignH, alignV);
  return paintTarget(w, h, [&](Canvas& c) {
    // The negative offsets push the cut part past the left and top edges; any excess on the right
    // and bottom falls outside the target.
    c.drawSpriteStretched(picture, 0, -plan.cutX, -plan.cutY, plan.drawW, plan.drawH);
  });
}

// Call it while the source still exists, because the name is read from its sprite info.
std::string madeName(SpriteId picture, const char* what) {
  const SpriteInfo* info = canvas().spriteInfo(picture);
  return (info ? info->name : std::string("picture")) + what;
}

// Turns the target into a picture, through `edit` on its pixels when the canvas has them.
template <class Edit>
SpriteId pictureFrom(TargetId target, const std::string& name, double originX, double originY,
                     Edit&& edit) {
  Canvas& c = canvas();
  Image pixels;
  SpriteId made = kNoSprite;
  if (c.readTarget(target, pixels)) {
    edit(pixels);
    made = c.addSpriteFromImage(name, pixels, 1, originX, originY);
  } else {
    // No pixels to work on (the null canvas): the picture keeps its size only.
    made = c.addSpriteFromTarget(name, target, 1, originX, originY);
  }
  // Freed on both branches, so callers must not use or free the target again.
  c.freeTarget(target);
  return made;
}

}  // namespace

// Scales by the side that just fits and lets the other overflow. For example, 200x100 into 100x100
// with alignH 1 gives scale 1, a drawing of 200x100 and cutX (200 - 100) * 0.5 = 50; alignH 2
// gives cutX 100.
CropPlan cropPlan(double srcW, double srcH, double w, double h, int alignH, int alignV) {
  CropPlan plan;
  // An empty size yields the default plan, whose drawn size is zero, and avoids dividing by zero
  // below.
  if (srcW <= 0 || srcH <= 0 || w <= 0 || h <= 0) return plan;
  auto share = [](int align) { return align == 1 ? 0.5 : align == 2 ? 1.0 : 0.0; };
  const double target = w / h;
  const double source = srcW / srcH;
  // The tolerance is relative, so rounding in the two divisions does not turn equal proportions
  // into a sliver of a cut.
  if (std::abs(target - source) < 1e-9 * std::max(target, source)) {
    plan.scale = w / srcW;
    plan.drawW = w;
    plan.drawH = h;
    plan.stretched = !(srcW == w && srcH == h);
    return plan;
  }
  if (target > source) {
    plan.scale = w / srcW;
    plan.drawW = w;
    plan.drawH = srcH * plan.scale;
    plan.cutY = (plan.drawH - h) * share(alignV);
  } else {
    plan.scale = h / srcH;
    plan.drawW = srcW * plan.scale;
    plan.drawH = h;
    plan.cutX = (plan.drawW - w) * share(alignH);
  }
  return plan;
}

bool isSpriteNative(SpriteId picture) {
  const SpriteInfo* info = canvas().spriteInfo(picture);
  return info && info->builtIn;
}

void keepDisc(Image& picture, double diameter) {
  const double cx = picture.width() / 2.0;
  const double cy = picture.height() / 2.0;
  const double r2 = diameter * diameter / 4;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      // Distances run from pixel centres, which keeps the disc symmetric: in a 4-wide picture
      // pixels 0 and 3 lie at -1.5 and +1.5. With diameter 4 a corner gives 4.5 against r2 = 4 and
      // is cleared.
      const double dx = x + 0.5 - cx;
      const double dy = y + 0.5 - cy;
      if (dx * dx + dy * dy > r2) picture.set(x, y, kClear);
    }
  }
}

void multiplyAlpha(Image& picture, const Image& mask) {
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      Colour c = picture.at(x, y);
      // The product is computed as int, so it cannot overflow a byte; 200 * 128 / 255 gives 100,
      // and a mask of 255 changes nothing.
      c.a = static_cast<std::uint8_t>(c.a * mask.at(x, y).a / 255);
      picture.set(x, y, c);
    }
  }
}

SpriteId sprite_mask_crop(SpriteId picture, int w, int h, int alignH, int alignV) {
  TargetId target = cropTarget(picture, w, h, alignH, alignV);
  if (target == kNoTarget) return kNoSprite;
  SpriteId made = pictureFrom(target, madeName(picture, "_crop"), w / 2.0, h / 2.0, [](Image&) {});
  if (made != kNoSprite) releaseSource(picture);
  return made;
}

SpriteId sprite_mask_circle(SpriteId picture, int w, int h, double originX, double originY) {
  TargetId target = cropTarget(picture, w, h, 1, 1);
  if (target == kNoTarget) return kNoSprite;
  SpriteId made = pictureFrom(target, madeName(picture, "_circle"), originX, originY,
                              [w](Image& pixels) { keepDisc(pixels, w); });
  if (made != kNoSprite) releaseSource(picture);
  return made;
}

SpriteId sprite_mask_spr(SpriteId picture, SpriteId mask, double scale) {
  const SpriteInfo* maskInfo = canvas().spriteInfo(mask);
  if (!maskInfo || scale <= 0) {
    logLine("ui", "picture mask: no mask picture");
    return kNoSprite;
  }
  const int w = static_cast<int>(std::lround(maskInfo->width * scale));
  const int h = static_cast<int>(std::lround(maskInfo->height * scale));
  TargetId maskTarget = paintTarget(w, h, [&](Canvas& c) { c.drawSpriteStretched(mask, 0, 0, 0, w, h); });
  if (maskTarget == kNoTarget) return kNoSprite;
  Image maskPixels;
  const bool haveMask = canvas().readTarget(maskTarget, maskPixels);
  // Freed before the crop is made, so the early return below leaves no target behind.
  canvas().freeTarget(maskTarget);
  TargetId target = cropTarget(picture, w, h, 1, 1);
  if (target == kNoTarget) return kNoSprite;
  SpriteId made = pictureFrom(target, madeName(picture, "_masked"), w / 2.0, h / 2.0,
                              [&](Image& pixels) {
                                // When the mask could not be read back, the result is the plain
                                // crop.
                                if (haveMask) multiplyAlpha(pixels, maskPixels);
                              });
  if (made != kNoSprite) releaseSource(picture);
  return made;
}

}  // namespace qv::game
