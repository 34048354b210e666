#include "game/app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
  auto pixel = [&](int x, int y) { return static_cast<std::uint8_t*>(shot->pixels) + y * shot->pitch + x * 4; };
  // The first screen is the main menu: green felt in the corner, the title's ivory tile at top left.
  const std::uint8_t* felt = pixel(40, 40);
  EXPECT_LT(felt[0], 60);
  EXPECT_GT(felt[1], felt[0] + 30);
  EXPECT_GT(felt[1], felt[2]);
  const std::uint8_t* tile = pixel(62, 150);
  EXPECT_GT(tile[0], 200);
  EXPECT_GT(tile[1], 200);
  SDL_FreeSurface(shot);
}

// The headless run of a whole stage: --start deals it, --autoplay plays the local seat and confirms
// the pop-ups, and the run ends on the stage list with the match reported and no match left saved.
TEST(Client, StartAndAutoplayRunAWholeStage) {
  auto dir = testing::freshFolder("app-stage");
  CommandLine line;
  line.headless = true;
  line.frames = 30000;
  line.dataDir = dir.string();
  line.startRules = 2;
  line.startStage = 9;
  line.autoplay = true;
  line.seed = 4;
  ASSERT_EQ(runClient(line), 0);
  std::ifstream in(dir / "analytics.log");
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find(R"("event":"level_start","level":9)"), std::string::npos);
  const bool ended = log.find(R"("event":"level_success","level":9)") != std::string::npos ||
                     log.find(R"("event":"level_failed","level":9)") != std::string::npos;
  EXPECT_TRUE(ended) << log;
  EXPECT_NE(log.find(R"("screen_name":"vsCPU_select")"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "dominoes_stage_save_file.dat"));
}

// A settings.json nested 10,000 deep once crashed every start until it was removed.
TEST(Client, StartsPastADeeplyNestedSettingsFile) {
  auto dir = testing::freshFolder("app-deep-settings");
  std::ofstream(dir / "settings.json")
      << R"({"credits_names": )" << std::string(10'000, '[') << std::string(10'000, ']') << "}";
  CommandLine line;
  line.headless = true;
  line.frames = 2;
  line.dataDir = dir.string();
  EXPECT_EQ(runClient(line), 0);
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
