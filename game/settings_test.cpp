/*
 * Checks that a settings file changes the defaults only when it is usable, and that each refusal
 * is logged once. Each table row writes its text to a fresh folder, loads it with no server flag
 * and compares the result with the defaults and the captured stderr.
 */
#include "game/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/testing/test_support.h"

namespace qv::game {
namespace {

using nlohmann::json;

struct FileCase {
  const char* name;
  std::string text;
  json storeUrl;  // what "store_url" reads after loading; null: the build default
  bool logged;    // one line on stderr
};

// GoogleTest finds this by argument type and prints the row's name instead of its raw contents,
// which can run to 100,000 characters.
void PrintTo(const FileCase& row, std::ostream* out) { *out << row.name; }

// Balanced brackets: depth 2 gives "[[]]". At depth 10,000 the text is about 20,000 bytes, under
// the 64 KiB limit, so the depth limit is what refuses it.
std::string deepArray(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

class SettingsFileTest : public ::testing::TestWithParam<FileCase> {};

// A settings.json that cannot be used leaves the defaults in place (so the client still starts)
// and says so once; one that can be used overrides them.
TEST_P(SettingsFileTest, OverridesTheDefaultsOnlyWithAUsableFile) {
  const FileCase& row = GetParam();
  const auto dir = testing::freshFolder("settings");
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // loading. Binary mode keeps the bytes unchanged.
  std::ofstream(dir / "settings.json", std::ios::binary) << row.text;
  ::testing::internal::CaptureStderr();
  const json settings = loadSettings(dir, "");
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(settings["store_url"], row.storeUrl.is_null() ? defaultSettings()["store_url"] : row.storeUrl);
  EXPECT_EQ(settings["credits_names"], defaultSettings()["credits_names"]);
  // An equal count shows that an unknown key was dropped and not merged in.
  EXPECT_EQ(settings.size(), defaultSettings().size());
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), row.logged ? 1 : 0) << log;
}

// A bad key costs only itself, while a bad document loses even its valid store_url. The NUL is
// appended as a std::string because a literal converted from a C string would end there.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFileTest,
    ::testing::Values(
        FileCase{"Override", R"({"store_url": "https://store.example"})", "https://store.example",
                 false},
        FileCase{"UnknownKey", R"({"store_url": "https://s.example", "nope": 1})",
                 "https://s.example", true},
        FileCase{"MistypedKey", R"({"store_url": 5})", nullptr, true},
        FileCase{"NotAnObject", "[1, 2]", nullptr, true},
        FileCase{"Damaged", R"({"store_url": "https://s.exa)", nullptr, true},
        FileCase{"ArrayTenThousandDeep", R"({"credits_names": )" + deepArray(10'000) + "}", nullptr,
                 true},
        FileCase{"ArrayTenThousandDeepAlone", deepArray(10'000), nullptr, true},
        FileCase{"MoreAfterANul",
                 R"({"store_url": "https://s.example"})" + std::string(1, '\0') + "{\"b\":[[[", nullptr,
                 true},
        FileCase{"TooLarge",
                 R"({"store_url": "https://s.example", "pad": ")" + std::string(100'000, ' ') +
                     "\"}",
                 nullptr, true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Settings, DefaultsAreTheBuiltInObject) {
  const json& defaults = defaultSettings();
  ASSERT_TRUE(defaults.is_object());
  EXPECT_TRUE(defaults.contains("server"));
  EXPECT_TRUE(defaults["credits_names"].is_array());
}

}  // namespace
}  // namespace qv::game
