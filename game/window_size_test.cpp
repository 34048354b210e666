/*
 * Checks the window size as text, as settings values and as content of a settings.json written in
 * a fresh folder. The tests that write read the file back through the folder or loadSettings, so
 * they cover what is on disk as well as the returned flag.
 */
#include "game/window_size.h"

#include <gtest/gtest.h>

#include "engine/io/data_folder.h"
#include "engine/testing/test_support.h"
#include "game/settings.h"

namespace qv::game {
namespace {

TEST(WindowSize, ParsesWidthByHeightWithinTheLimits) {
  struct Case {
    const char* text;
    std::optional<WindowSize> size;
  };
  // Both limits are inclusive, so 100 and 10000 pass while 99 and 10001, one step outside, do not.
  // The rest show that nothing is forgiven: no capital X, space, missing side or third side.
  for (const Case& c : {Case{"900x700", WindowSize{900, 700}}, Case{"100x10000", WindowSize{100, 10000}},
                        Case{"99x700", std::nullopt}, Case{"900x10001", std::nullopt},
                        Case{"900X700", std::nullopt}, Case{"900x", std::nullopt}, Case{"x700", std::nullopt},
                        Case{"900x700x2", std::nullopt}, Case{"-900x700", std::nullopt},
                        Case{" 900x700", std::nullopt}, Case{"", std::nullopt}}) {
    EXPECT_EQ(parseWindowSize(c.text), c.size) << c.text;
  }
}

// The size written on leaving is the one read at the next start, and the rest of the player's
// settings file stays as it was.
TEST(WindowSize, RememberedInTheSettingsBesideTheOtherKeys) {
  const auto dir = testing::freshFolder("window-size");
  DataFolder folder(dir);
  // The file starts with a width and no height, so one call has to replace a key and add another.
  ASSERT_TRUE(folder.writeText("settings.json", R"({"server": "http://127.0.0.1:9", "window_width": 300})"));
  ASSERT_TRUE(WindowSize_remember(folder, {900, 700}));
  const nlohmann::json settings = loadSettings(dir, "");
  EXPECT_EQ(WindowSize_fromSettings(settings), (WindowSize{900, 700}));
  EXPECT_EQ(settings["server"], "http://127.0.0.1:9");
}

TEST(WindowSize, DefaultsToTheDesignSizeAndRefusesNonsense) {
  EXPECT_EQ(WindowSize_fromSettings(defaultSettings()), (WindowSize{450, 800}));
  // In turn: a width below the limit, a missing height, a width held as text, and a fraction.
  for (const char* text : {R"({"window_width": 0, "window_height": 800})", R"({"window_width": 450})",
                           R"({"window_width": "450", "window_height": 800})",
                           R"({"window_width": 450.5, "window_height": 800})"}) {
    EXPECT_EQ(WindowSize_fromSettings(nlohmann::json::parse(text)), std::nullopt) << text;
  }
}

// A damaged settings file is the player's to mend: it is not overwritten.
TEST(WindowSize, LeavesADamagedSettingsFileAlone) {
  DataFolder folder(testing::freshFolder("window-size-damaged"));
  // The text breaks off where a value is due, so it cannot be parsed. The comparison below would
  // catch even a rewrite that returned false.
  ASSERT_TRUE(folder.writeText("settings.json", "{\"server\": "));
  EXPECT_FALSE(WindowSize_remember(folder, {900, 700}));
  EXPECT_EQ(folder.readText("settings.json"), "{\"server\": ");
}

}  // namespace
}  // namespace qv::game
