/*
 * Tests how settings are parsed, checked and loaded, and how the score secret is kept, using real
 * files in the temporary folder. SettingsFile gives each of its tests a folder of its own and
 * removes it afterwards; the plain tests work in memory, except the one on keeping a secret, which
 * makes and removes its own folder.
 */
#include "server/core/settings.h"

#include "server/core/random.h"

#include <gtest/gtest.h>

#include <fstream>

namespace qv::server {
namespace {

// The values differ from the defaults, so a key that is not read shows up. "io_threads" is left
// out to see its default survive.
TEST(Settings, KeysOverTheDefaults) {
  const auto parsed = parseSettings(
      R"({"score_secret":"abcdefghijklmnop","default_country":"FR","public_url":"http://h:1/",)"
      R"("requests_per_second":5,"max_streams_per_user":3,"max_connections_per_address":2,)"
      R"("idle_timeout_seconds":7,"geoip_database":"/var/lib/geo/country.mmdb"})");
  ASSERT_TRUE(parsed) << parsed.error();
  const Settings& s = *parsed;
  EXPECT_EQ(s.scoreSecret, "abcdefghijklmnop");
  EXPECT_EQ(s.defaultCountry, "FR");
  // The address was given with a final slash, which parsing removes.
  EXPECT_EQ(s.publicUrl, "http://h:1");
  EXPECT_EQ(s.requestsPerSecond, 5);
  EXPECT_EQ(s.maxStreamsPerUser, 3u);
  EXPECT_EQ(s.maxConnectionsPerAddress, 2u);
  EXPECT_EQ(s.idleTimeoutSeconds, 7u);
  EXPECT_EQ(s.geoipDatabase, "/var/lib/geo/country.mmdb");
  EXPECT_EQ(s.ioThreads, 1u);
}

TEST(Settings, RefusesWhatCannotBeRight) {
  for (const char* text : {R"([1])", R"({"score_secret":"short"})",
                           R"({"score_secret":"sixteen chars\u00e9!"})",
                           R"({"requests_per_second":"many"})", R"({"default_country":""})",
                           R"({"io_threads":0})", R"({"max_connections_per_address":0})",
                           R"({"idle_timeout_seconds":0})",
                           R"({"sign_ups_per_address_per_hour":0})", "not json"}) {
    EXPECT_FALSE(parseSettings(text)) << text;
  }
}

// Two Settings stand for two starts on the same folder: the second must read what the first
// stored. The folder does not exist beforehand, so creating it is tested too.
TEST(Settings, AMissingSecretIsMadeOnceAndKept) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("qv-settings-" + std::to_string(randomNumber().value() % 1000000000));
  Settings first, second;
  ASSERT_TRUE(completeScoreSecret(first, dir).ok());
  ASSERT_TRUE(completeScoreSecret(second, dir).ok());
  EXPECT_TRUE(isValidScoreSecret(first.scoreSecret));
  EXPECT_EQ(first.scoreSecret, second.scoreSecret);
  EXPECT_EQ(std::filesystem::status(dir / "score_secret").permissions() &
                std::filesystem::perms::others_read,
            std::filesystem::perms::none);
  std::filesystem::remove_all(dir);
}

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random suffix keeps test runs at the same time apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("qv-settings-file-" + std::to_string(randomNumber().value() % 1000000000));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Overwrites the same file at each call. The temporary stream closes at the end of its
  // statement, so the content is written before the path is returned.
  std::filesystem::path write(const std::string& text) {
    const auto file = dir_ / "settings.json";
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  std::filesystem::path dir_;
};

TEST_F(SettingsFile, AnInvalidFileIsRefusedWithItsNameAndTheReason) {
  // The reasons hold just a part of each message; the range, for one, is left off after "from", as
  // std::to_string writes 1 as "1.000000".
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"not json", "settings: not valid JSON"},
      {"[1, 2]", "settings are not a JSON object"},
      {R"({"io_threads": 0})", "setting \"io_threads\" must be a number from"},
      {R"({"public_url": 7})", "setting \"public_url\" must be a text"},
      {R"({"score_secret": "short"})", "setting \"score_secret\" must be 16 printable"},
      {R"({"default_country": "a country name"})", "setting \"default_country\""},
  };
  for (const auto& c : cases) {
    const auto file = write(c.text);
    const Result<Settings> loaded = loadSettings(file, dir_ / "data");
    ASSERT_FALSE(loaded) << c.text;
    EXPECT_NE(loaded.error().find(file.string()), std::string::npos) << loaded.error();
    EXPECT_NE(loaded.error().find(c.reason), std::string::npos) << loaded.error();
  }
  // Parsing fails before completeScoreSecret is reached, so nothing may appear in the data folder.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "score_secret"))
      << "no secret is made for settings that are refused";
}

// A path that was given but cannot be read is an error, not a reason to fall back to the defaults.
TEST_F(SettingsFile, AMissingFileIsRefused) {
  const Result<Settings> loaded = loadSettings(dir_ / "absent.json", dir_ / "data");
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.error().find("cannot read the settings file"), std::string::npos)
      << loaded.error();
}

// The file names no secret, so a valid one can only come from the data folder, here the fixture's
// own.
TEST_F(SettingsFile, AValidFileIsReadAndTheSecretCompleted) {
  const Result<Settings> loaded = loadSettings(write(R"({"default_country": "ES"})"), dir_);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded->defaultCountry, "ES");
  EXPECT_TRUE(isValidScoreSecret(loaded->scoreSecret));
}

TEST(Settings, CheckRefusesValuesBuiltInCode) {
  Settings s;
  EXPECT_TRUE(checkSettings(s).ok()) << "an empty secret is completed later";
  s.scoreSecret = "short";
  EXPECT_FALSE(checkSettings(s).ok());
  // Put right before the country is emptied, so that the next refusal can only come from the
  // country.
  s.scoreSecret = "abcdefghijklmnop";
  s.defaultCountry = "";
  EXPECT_FALSE(checkSettings(s).ok());
}

}  // namespace
}  // namespace qv::server
