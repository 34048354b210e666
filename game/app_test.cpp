#include "game/app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/gfx/picture_decoder.h"
#include "engine/testing/test_support.h"
#include "engine/io/data_folder.h"
#include "engine/io/protected_file.h"
#include "game/profile/profile_files.h"
#include "game/settings.h"
#include "game/window_size.h"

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
  // A returning player: the profile is there, so no first run comes before the menu.
  ASSERT_TRUE(saveProtected(DataFolder(dir), profile_files::kProfile, KeyValueMap{}, defaultSettings()["file_key"].get<std::string>()));
  ASSERT_EQ(runClient(line), 0);

  std::optional<Image> shot = loadPicture(line.screenshot);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 450);
  EXPECT_EQ(shot->height(), 800);
  // The first screen is the main menu: green felt in the corner, the title's ivory tile at top left.
  const Colour felt = shot->at(40, 40);
  EXPECT_LT(felt.r, 60);
  EXPECT_GT(felt.g, felt.r + 30);
  EXPECT_GT(felt.g, felt.b);
  const Colour tile = shot->at(62, 150);
  EXPECT_GT(tile.r, 200);
  EXPECT_GT(tile.g, 200);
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

// The --size picture shows the screen with its proportions kept: the backdrop fills the extra room
// at both sides, and the menu's title tile keeps its place beside the centre.
TEST(Client, SizeSetsTheHeadlessPicture) {
  auto dir = testing::freshFolder("app-size");
  CommandLine line;
  line.headless = true;
  line.frames = 3;
  line.dataDir = dir.string();
  line.screenshot = (dir / "wide.png").string();
  line.size = WindowSize{900, 700};
  ASSERT_EQ(runClient(line), 0);
  std::optional<Image> shot = loadPicture(line.screenshot);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 900);
  EXPECT_EQ(shot->height(), 700);
  for (int x : {3, 896}) {
    const Colour felt = shot->at(x, 350);
    EXPECT_GT(felt.g, felt.r + 30) << x;
    EXPECT_GT(felt.g, felt.b) << x;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.json"));  // a headless run keeps no window size
}

// The first frame already shows the felt, not the bare clear colour.
TEST(Client, FirstFrameShowsTheBackdrop) {
  auto dir = testing::freshFolder("app-first");
  CommandLine line;
  line.headless = true;
  line.frames = 1;
  line.dataDir = dir.string();
  line.screenshot = (dir / "first.png").string();
  ASSERT_EQ(runClient(line), 0);
  std::optional<Image> shot = loadPicture(line.screenshot);
  ASSERT_TRUE(shot);
  for (auto [x, y] : {std::pair{10, 10}, std::pair{440, 790}, std::pair{225, 400}}) {
    const Colour felt = shot->at(x, y);
    EXPECT_GT(felt.g, felt.r + 30) << x << "," << y;
  }
}

// Sets environment variables for its lifetime and puts back what was there.
class ScopedEnvironment {
 public:
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Client, NoDisplayAtAllSaysSoInOneLineAndExitsTwo) {
  ScopedEnvironment env;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) env.set(name, nullptr);
  CommandLine line;
  line.dataDir = testing::freshFolder("app-nodisplay").string();
  ::testing::internal::CaptureStderr();
  const int code = runClient(line);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);
  EXPECT_NE(said.find("--headless"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// A window (SDL's dummy driver) opened at --size is remembered, and the next start opens at it.
TEST(Client, WindowRemembersItsLastSize) {
  ScopedEnvironment env;
  env.set("SDL_VIDEODRIVER", "dummy");
  auto dir = testing::freshFolder("app-window");
  CommandLine line;
  line.frames = 2;
  line.dataDir = dir.string();
  line.size = WindowSize{640, 480};
  ASSERT_EQ(runClient(line), 0);
  EXPECT_EQ(WindowSize_fromSettings(loadSettings(dir, "")), (WindowSize{640, 480}));

  line.size.reset();
  line.screenshot = (dir / "again.png").string();
  ASSERT_EQ(runClient(line), 0);
  std::optional<Image> shot = loadPicture(line.screenshot);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 640);
  EXPECT_EQ(shot->height(), 480);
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
