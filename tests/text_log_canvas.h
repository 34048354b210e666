#pragma once
// A canvas that draws nothing and notes every text it is asked to draw, with its style: what a
// row shows, where and in which colour, without pixels.

#include <string>
#include <vector>

#include "engine/gfx/canvas_base.h"

namespace qv::game::testing {

class TextLogCanvas final : public qv::CanvasBase {
 public:
  struct Text {
    double x = 0;
    double y = 0;
    std::string text;
    qv::TextStyle style;
  };
  std::vector<Text> texts;

  // The first text drawn at `x` that reads `text`, or nullptr.
  const Text* findAt(double x, const std::string& text) const {
    for (const Text& t : texts) {
      if (t.x == x && t.text == text) return &t;
    }
    return nullptr;
  }

  // The first text drawn that reads `text`, or nullptr.
  const Text* find(const std::string& text) const {
    for (const Text& t : texts) {
      if (t.text == text) return &t;
    }
    return nullptr;
  }

  bool pumpEvents(qv::Input&) override { return true; }
  void setTextInput(bool) override {}
  void beginFrame(qv::Colour) override {}
  void endFrame() override {}
  bool saveScreenshot(const std::string&) override { return false; }
  bool hasPixels() const override { return false; }
  void drawSprite(qv::SpriteId, int, double, double, double, double, double, qv::Colour, double) override {}
  void drawSpriteStretched(qv::SpriteId, int, double, double, double, double, qv::Colour, double) override {}
  void drawSpritePart(qv::SpriteId, int, double, double, double, double, double, double, double, double,
                      qv::Colour, double) override {}
  void fillRect(double, double, double, double, qv::Colour, double) override {}
  void outlineRect(double, double, double, double, double, qv::Colour, double) override {}
  void fillCircle(double, double, double, qv::Colour, double) override {}
  void outlineCircle(double, double, double, double, qv::Colour, double) override {}
  void drawLine(double, double, double, double, double, qv::Colour, double) override {}
  void triangleStrip(std::span<const qv::Vertex>, qv::SpriteId, int) override {}
  void triangleFan(std::span<const qv::Vertex>, qv::SpriteId, int) override {}
  void drawText(double x, double y, std::string_view text, const qv::TextStyle& style) override {
    texts.push_back({x, y, std::string(text), style});
  }
  void clearTarget(qv::Colour) override {}
  void drawTarget(qv::TargetId, double, double, double, double, qv::Colour, double) override {}
  bool readTarget(qv::TargetId, qv::Image&) override { return false; }
};

}  // namespace qv::game::testing
