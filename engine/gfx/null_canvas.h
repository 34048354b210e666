/*
 * Stands in for a drawing canvas by giving the frame, drawing and target-reading calls empty
 * bodies or fixed answers. Names, sprites, fonts and text metrics are not overridden here, so they
 * come from CanvasBase and behave as that class defines. Callers that need pixels can ask
 * hasPixels() first, or check the false returned by saveScreenshot() and readTarget().
 */
#pragma once

#include "engine/gfx/canvas_base.h"

namespace qv {

// A canvas without pixels for logic tests and benchmarks: every registry and text metric is
// kept as by the SDL canvas, while drawing does nothing.
class NullCanvas final : public CanvasBase {
 public:
  // The Input is left untouched, so no events ever arrive through this canvas.
  bool pumpEvents(Input&) override { return true; }
  void setTextInput(bool) override {}

  void beginFrame(Colour) override {}
  void endFrame() override {}
  bool saveScreenshot(const std::string& path) override;
  bool hasPixels() const override { return false; }

  void drawSprite(SpriteId, int, double, double, double, double, double, Colour,
                  double) override {}
  void drawSpriteStretched(SpriteId, int, double, double, double, double, Colour,
                           double) override {}
  void drawSpritePart(SpriteId, int, double, double, double, double, double, double, double,
                      double, Colour, double) override {}

  void fillRect(double, double, double, double, Colour, double) override {}
  void outlineRect(double, double, double, double, double, Colour, double) override {}
  void fillCircle(double, double, double, Colour, double) override {}
  void outlineCircle(double, double, double, double, Colour, double) override {}
  void drawLine(double, double, double, double, double, Colour, double) override {}
  void triangleStrip(std::span<const Vertex>, SpriteId, int) override {}
  void triangleFan(std::span<const Vertex>, SpriteId, int) override {}

  // Draws nothing, yet measuring the same text still works through the base class.
  void drawText(double, double, std::string_view, const TextStyle&) override {}

  void clearTarget(Colour) override {}
  void drawTarget(TargetId, double, double, double, double, Colour, double) override {}
  // The image passed in keeps whatever it held before the call.
  bool readTarget(TargetId, Image&) override { return false; }
};

}  // namespace qv
