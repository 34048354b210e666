#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/input.h"
#include "engine/gfx/sdl_canvas.h"

namespace qv {
namespace {

// A real SDL window on SDL's dummy video driver: it has a screen of its own but no window manager,
// like a bare X server, so nothing restores the window's size but the canvas.
class DummyWindow : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    canvas_ = SdlCanvas::makeWindow("test", 900, 700);
    ASSERT_TRUE(canvas_);
  }
  void pump() { canvas_->pumpEvents(input_); }

  std::unique_ptr<SdlCanvas> canvas_;
  Input input_;
};

TEST_F(DummyWindow, LeavingFullScreenReturnsToTheWindowedSize) {
  canvas_->setFullscreen(true);
  pump();
  ASSERT_TRUE(canvas_->fullscreen());
  EXPECT_NE(canvas_->windowWidth(), 900);  // the screen's size, not the window's
  EXPECT_EQ(canvas_->windowedWidth(), 900);
  EXPECT_EQ(canvas_->windowedHeight(), 700);

  canvas_->setFullscreen(false);
  pump();
  EXPECT_FALSE(canvas_->fullscreen());
  EXPECT_EQ(canvas_->windowWidth(), 900);
  EXPECT_EQ(canvas_->windowHeight(), 700);
  EXPECT_EQ(canvas_->windowedWidth(), 900);
  EXPECT_EQ(canvas_->windowedHeight(), 700);
}

TEST_F(DummyWindow, AWindowResizedAfterFullScreenKeepsItsNewSize) {
  canvas_->setFullscreen(true);
  pump();
  canvas_->setFullscreen(false);
  pump();
  canvas_->resizeWindow(640, 480);
  pump();
  EXPECT_EQ(canvas_->windowWidth(), 640);
  EXPECT_EQ(canvas_->windowedHeight(), 480);
}

}  // namespace
}  // namespace qv
