/*
 * Paints a stand-alone demo table out of shapes and text, so that no image file is needed. build()
 * makes one tile picture, registers it as a sprite and places the felt, five slowly turning tiles
 * and a title. The entities share nothing but that sprite; the tiles turn in step(), and the felt
 * and the title draw themselves.
 */
#include "game/screens/placeholder_screen.h"

#include <cmath>

#include "engine/core/game.h"

namespace qv::game {
namespace {

constexpr int kTileW = 64;
constexpr int kTileH = 128;

// An ivory double-six-style tile: rounded body, a dividing line and pips for 6 and 3.
Image makeTilePicture() {
  Image img(kTileW, kTileH);
  const Colour ivory = Colour::rgb(246, 240, 222);
  const Colour edge = Colour::rgb(170, 160, 140);
  const double r = 10;
  for (int y = 0; y < kTileH; ++y) {
    for (int x = 0; x < kTileW; ++x) {
      // Distance to the inner rectangle that lies r pixels inside the tile, 0 within it. At the
      // corner (0, 0) both parts are 10, so d is about 14.1 and the pixel stays unpainted; at (0,
      // 64) d is exactly 10 and is kept as edge.
      double dx = std::max({r - x, 0.0, x - (kTileW - 1 - r)});
      double dy = std::max({r - y, 0.0, y - (kTileH - 1 - r)});
      double d = std::hypot(dx, dy);
      if (d > r) continue;
      img.set(x, y, d > r - 2 ? edge : ivory);
    }
  }
  for (int x = 8; x < kTileW - 8; ++x) img.set(x, kTileH / 2, edge);
  auto pip = [&](double cx, double cy) {
    // x * x + y * y <= 30 gives a disc reaching 5 pixels from its centre, as 25 passes and 36 does
    // not.
    for (int y = -6; y <= 6; ++y)
      for (int x = -6; x <= 6; ++x)
        if (x * x + y * y <= 30) img.set(static_cast<int>(cx) + x, static_cast<int>(cy) + y, colours::black);
  };
  for (int row = 0; row < 3; ++row) {
    pip(18, 14 + row * 18);
    pip(46, 14 + row * 18);
  }
  pip(16, 78);
  pip(32, 96);
  pip(48, 114);
  return img;
}

class PlaceholderTile : public Entity {
 public:
  double spin = 0;
  void step() override { angle += spin; }
};

class PlaceholderTitle : public Entity {
 public:
  void drawGui(Canvas& canvas) override {
    TextStyle style;
    style.font = canvas.findFont("engine_ui");
    style.halign = HAlign::Center;
    style.valign = VAlign::Middle;
    style.xscale = style.yscale = 1.4;
    canvas.drawText(x, y, "Quorvel Dominoes", style);
    style.xscale = style.yscale = 0.9;
    style.colour = Colour::rgb(220, 235, 220);
    canvas.drawText(x, y + 44, "Draw · Block · All Fives", style);
  }
};

class FeltTable : public Entity {
 public:
  void draw(Canvas& canvas) override {
    canvas.fillRect(0, 0, game().roomWidth(), game().roomHeight(), Colour::rgb(22, 110, 62));
    canvas.outlineRect(12, 12, game().roomWidth() - 12, game().roomHeight() - 12, 6, Colour::rgb(120, 78, 40));
  }
};

void build(Game& game) {
  Canvas& canvas = game.canvas();
  SpriteId tile = canvas.findSprite("placeholder_tile");
  // Looked up first, so building the screen again reuses the sprite. The origin is the tile's
  // centre, which makes it turn in place.
  if (tile == kNoSprite) tile = canvas.addSprite("placeholder_tile", makeTilePicture(), 1, kTileW / 2.0, kTileH / 2.0);

  game.create<FeltTable>(0, 0)->depth = 100;
  const double cx = game.roomWidth() / 2.0;
  const double cy = game.roomHeight() / 2.0;
  for (int i = 0; i < 5; ++i) {
    // For i from 0 to 4 the offset from the centre runs from -140 to 140.
    auto t = game.create<PlaceholderTile>(cx + (i - 2) * 70, cy + 40 + (i % 2) * 30);
    t->sprite = tile;
    t->angle = (i - 2) * 20;
    t->xscale = t->yscale = 0.5 + 0.1 * i;
    // Neighbours turn in opposite directions, even tiles by -0.5 a step and odd ones by 0.5.
    t->spin = (i % 2 ? 1 : -1) * 0.5;
  }
  game.create<PlaceholderTitle>(cx, game.roomHeight() * 0.25)->depth = -10;
}

}  // namespace

void addPlaceholderScreen(Game& game) { game.addScreen({"placeholder", 450, 800, build}); }

}  // namespace qv::game
