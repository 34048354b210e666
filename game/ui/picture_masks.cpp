#include "game/ui/picture_masks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game.h"
#include "engine/core/log.h"

namespace qv::game {
namespace {

constexpr int kCircleSegments = 1024;
// One mask sample every few pixels: fine enough for a soft-edged photo mask.
constexpr int kMaskGridStep = 4;
constexpr double kPi = 3.14159265358979323846;
constexpr Colour kClear{0, 0, 0, 0};

Canvas& canvas() { return Game::current().canvas(); }

void releaseSource(SpriteId picture) {
  if (!isSpriteNative(picture)) canvas().deleteSprite(picture);
}

// Runs `paint` into a fresh w x h target and turns the result into a picture.
template <class Paint>
SpriteId paintPicture(const std::string& name, int w, int h, double originX, double originY,
                      Paint&& paint) {
  Canvas& c = canvas();
  TargetId target = c.createTarget(w, h);
  if (target == kNoTarget) {
    logLine("ui", "picture mask: no drawing target of " + std::to_string(w) + "x" +
                      std::to_string(h));
    return kNoSprite;
  }
  c.setTarget(target);
  c.clearTarget(kClear);
  paint(c);
  c.resetTarget();
  SpriteId made = c.addSpriteFromTarget(name, target, 1, originX, originY);
  c.freeTarget(target);
  return made;
}

// The crop itself, leaving the source alone.
SpriteId cropKeepingSource(SpriteId picture, int w, int h, int alignH, int alignV) {
  const SpriteInfo* info = canvas().spriteInfo(picture);
  if (!info || w <= 0 || h <= 0) {
    logLine("ui", "picture mask: nothing to crop");
    return kNoSprite;
  }
  CropPlan plan = cropPlan(info->width, info->height, w, h, alignH, alignV);
  return paintPicture(info->name + "_crop", w, h, w / 2.0, h / 2.0, [&](Canvas& c) {
    c.drawSpriteStretched(picture, 0, -plan.cutX, -plan.cutY, plan.drawW, plan.drawH);
  });
}

double alphaAt(const Image& mask, double u, double v) {
  const int px = std::clamp(static_cast<int>(u * mask.width()), 0, mask.width() - 1);
  const int py = std::clamp(static_cast<int>(v * mask.height()), 0, mask.height() - 1);
  return mask.at(px, py).a;
}

}  // namespace

CropPlan cropPlan(double srcW, double srcH, double w, double h, int alignH, int alignV) {
  CropPlan plan;
  if (srcW <= 0 || srcH <= 0 || w <= 0 || h <= 0) return plan;
  auto share = [](int align) { return align == 1 ? 0.5 : align == 2 ? 1.0 : 0.0; };
  const double target = w / h;
  const double source = srcW / srcH;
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

SpriteId sprite_mask_crop(SpriteId picture, int w, int h, int alignH, int alignV) {
  SpriteId made = cropKeepingSource(picture, w, h, alignH, alignV);
  if (made != kNoSprite) releaseSource(picture);
  return made;
}

SpriteId sprite_mask_circle(SpriteId picture, int w, int h, double originX, double originY) {
  SpriteId cropped = cropKeepingSource(picture, w, h, 1, 1);
  if (cropped == kNoSprite) return kNoSprite;
  const std::string name = canvas().spriteInfo(cropped)->name;
  SpriteId made = paintPicture(name + "_circle", w, h, originX, originY, [&](Canvas& c) {
    // The disc is the cropped picture laid on a fine fan, so outside it stays transparent.
    std::vector<Vertex> fan;
    fan.reserve(kCircleSegments + 2);
    const double r = w / 2.0;
    const double cx = w / 2.0;
    const double cy = h / 2.0;
    fan.push_back({static_cast<float>(cx), static_cast<float>(cy), colours::white, 0.5f,
                   static_cast<float>(cy / h)});
    for (int i = 0; i <= kCircleSegments; ++i) {
      const double a = 2 * kPi * i / kCircleSegments;
      const double px = cx + r * std::cos(a);
      const double py = cy - r * std::sin(a);
      fan.push_back({static_cast<float>(px), static_cast<float>(py), colours::white,
                     static_cast<float>(px / w), static_cast<float>(py / h)});
    }
    c.triangleFan(fan, cropped, 0);
  });
  canvas().deleteSprite(cropped);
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
  SpriteId cropped = cropKeepingSource(picture, w, h, 1, 1);
  if (cropped == kNoSprite) return kNoSprite;
  auto& registry = Game::current().service<MaskImages>().byName;
  auto found = registry.find(maskInfo->name);
  if (found == registry.end())
    logLine("ui", "picture mask: no pixels registered for '" + maskInfo->name + "'; kept whole");
  const Image* maskImage = found == registry.end() ? nullptr : &found->second;
  const std::string name = canvas().spriteInfo(cropped)->name;
  SpriteId made = paintPicture(name + "_masked", w, h, w / 2.0, h / 2.0, [&](Canvas& c) {
    // The picture is laid on a grid whose corners carry the mask's opacity.
    std::vector<Vertex> strip;
    for (int top = 0; top < h; top += kMaskGridStep) {
      const int bottom = std::min(top + kMaskGridStep, h);
      strip.clear();
      for (int left = 0;; left = std::min(left + kMaskGridStep, w)) {
        for (int row : {top, bottom}) {
          const float u = static_cast<float>(left) / w;
          const float v = static_cast<float>(row) / h;
          const auto a = static_cast<std::uint8_t>(maskImage ? alphaAt(*maskImage, u, v) : 255);
          strip.push_back({static_cast<float>(left), static_cast<float>(row),
                           colours::white.withAlpha(a), u, v});
        }
        if (left == w) break;
      }
      c.triangleStrip(strip, cropped, 0);
    }
  });
  canvas().deleteSprite(cropped);
  if (made != kNoSprite) releaseSource(picture);
  return made;
}

void registerMaskImage(const std::string& pictureName, Image image) {
  Game::current().service<MaskImages>().byName[pictureName] = std::move(image);
}

}  // namespace qv::game
