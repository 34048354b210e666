// CPU time of one headless frame (step + draw): 500 entities drawing rotated, scaled sprites
// and 50 lines of text, on the null canvas (logic and bookkeeping only) and on the software
// renderer (real pixels, as for screenshots).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/game.h"

namespace {

// Overrides only step, so drawing is left to the base Entity; every step changes both angle and x,
// so a sprite's pose differs from frame to frame.
class Spinner : public qv::Entity {
 public:
  void step() override {
    angle += 3;
    x += dx;
    // With dx at 1, x reaches 451, dx flips, and the next step is back at 450, so the sign can't
    // flip twice in a row.
    if (x < 0 || x > 450) dx = -dx;
  }
  double dx = 1;
};

class TextBlock : public qv::Entity {
 public:
  // Stays kNoFont until fillWorld assigns the loaded font, which has to happen before the first
  // step.
  qv::FontId font = qv::kNoFont;
  void drawGui(qv::Canvas& canvas) override {
    qv::TextStyle style;
    style.font = font;
    style.xscale = style.yscale = 0.6;
    // The five strings repeat ten times each, at y from 10 to 10 + 49 * 15 = 745.
    for (int i = 0; i < 50; ++i) canvas.drawText(10, 10 + i * 15, lines[i % 5], style);
  }
  const std::string lines[5] = {"Draw, Block and All Fives", "Ход игрока: 15 очков", "Fichas: 7",
                                "Score 120 - 85", "Partida bloqueada"};
};

void fillWorld(qv::Game& game) {
  qv::Image picture(64, 128, qv::Colour::rgb(240, 235, 220));
  qv::SpriteId sprite = game.canvas().addSprite("tile", picture, 1, 32, 64);
  for (int i = 0; i < 500; ++i) {
    // x starts in 0 to 449, inside the range Spinner bounces in.
    auto e = game.create<Spinner>(i % 450, (i * 7) % 800);
    e->sprite = sprite;
    e->angle = i;
    // Five scales from 0.3 to 0.7, all different from 1, keep every sprite on the scaled path.
    e->xscale = e->yscale = 0.3 + (i % 5) * 0.1;
    e->depth = i % 20;
  }
  auto text = game.create<TextBlock>(0, 0);
  text->font = game.canvas().addTtfFont("ui", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 22);
}

void runFrames(benchmark::State& state, bool pixels) {
  qv::GameOptions options;
  options.headless = true;
  options.pixels = pixels;
  options.withHttp = false;
  options.withAudio = false;
  options.seed = 1;
  options.dataDir = std::filesystem::temp_directory_path() / "quorvel-bench-engine";
  // Built and filled before the timed loop, so only step() is measured.
  qv::Game game(options);
  fillWorld(game);
  game.step();  // warm caches (text, textures)
  for (auto _ : state) game.step();
  state.SetLabel("500 sprites + 50 text lines");
}

void BM_FrameNullCanvas(benchmark::State& state) { runFrames(state, false); }
void BM_FrameSoftwarePixels(benchmark::State& state) { runFrames(state, true); }

BENCHMARK(BM_FrameNullCanvas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameSoftwarePixels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
