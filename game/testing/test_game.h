#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/game.h"
#include "engine/testing/scratch_folder.h"

namespace qv::game::testing {

// A headless game with a null canvas and a data folder of its own, current on this thread
// for the test's lifetime. Tests drive it frame by frame.
class TestGame {
 public:
  // With a fresh data folder, removed afterwards.
  explicit TestGame(bool pixels = false)
      : own_(std::make_unique<ScratchFolder>()),
        game_(options(own_->path().string(), pixels)),
        scope_(game_) {}

  // With the caller's data folder (to start the program again on the same files).
  explicit TestGame(std::string dataDir, bool pixels = false)
      : game_(options(std::move(dataDir), pixels)), scope_(game_) {}

  Game& game() { return game_; }
  Game* operator->() { return &game_; }

  // Opens a screen of the given design size at once (the change happens within one frame).
  void openScreen(const std::string& name, int width, int height,
                  std::function<void(Game&)> build = {}) {
    if (!game_.hasScreen(name)) game_.addScreen({name, width, height, std::move(build)});
    game_.gotoScreen(name);
    game_.step();
  }

  void frames(int count) { game_.stepFrames(count); }

  // Steps until `done` holds or `limit` frames have passed; returns whether it held.
  template <class Pred>
  bool stepUntil(Pred done, int limit = 300) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      game_.step();
    }
    return done();
  }

  static GameOptions options(std::string dataDir, bool pixels) {
    GameOptions o;
    o.headless = true;
    o.pixels = pixels;
    o.withHttp = false;
    o.withAudio = false;
    o.seed = 1;
    o.dataDir = std::move(dataDir);
    return o;
  }

 private:
  std::unique_ptr<ScratchFolder> own_;
  Game game_;
  Game::Scope scope_;
};

// The pixels of a picture drawn at (x, y) into a fresh transparent w x h target (empty when
// the canvas has no pixels).
inline Image pixelsOf(Canvas& canvas, SpriteId picture, int w, int h, double x, double y) {
  TargetId target = canvas.createTarget(w, h);
  canvas.setTarget(target);
  canvas.clearTarget(Colour{0, 0, 0, 0});
  canvas.drawSprite(picture, 0, x, y);
  canvas.resetTarget();
  Image out;
  canvas.readTarget(target, out);
  canvas.freeTarget(target);
  return out;
}

}  // namespace qv::game::testing
