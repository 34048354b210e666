#include "game/app.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include "engine/core/test_support.h"

namespace qv::game {
namespace {

// The whole client, headless, as `quorvel --headless --frames 3 --screenshot FILE` runs it.
TEST(Client, HeadlessRunSavesTheFirstScreenAsAPicture) {
  auto dir = testing::freshFolder("app");
  CommandLine line;
  line.headless = true;
  line.frames = 3;
  line.dataDir = dir.string();
  line.screenshot = (dir / "shot.png").string();
  ASSERT_EQ(runClient(line), 0);

  SDL_Surface* loaded = IMG_Load(line.screenshot.c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 450);
  EXPECT_EQ(shot->h, 800);
  // The felt of the table fills the corner area inside the frame.
  auto* px = static_cast<std::uint8_t*>(shot->pixels) + 40 * shot->pitch + 40 * 4;
  EXPECT_LT(px[0], 60);
  EXPECT_GT(px[1], 90);
  SDL_FreeSurface(shot);
}

TEST(Client, UnknownScreenIsAnError) {
  CommandLine line;
  line.headless = true;
  line.frames = 1;
  line.dataDir = testing::freshFolder("app-screen").string();
  line.screen = "no-such-screen";
  EXPECT_EQ(runClient(line), 2);
}

}  // namespace
}  // namespace qv::game
