#include "server/core/settings.h"

#include "server/core/random.h"

#include <gtest/gtest.h>

namespace quorvel::server {
namespace {

TEST(Settings, KeysOverTheDefaults) {
  const auto parsed = parseSettings(
      R"({"score_secret":"abcdefghijklmnop","default_country":"FR","public_url":"http://h:1/",)"
      R"("requests_per_second":5,"max_streams_per_user":3,"max_connections_per_address":2,)"
      R"("idle_timeout_seconds":7})");
  ASSERT_TRUE(std::holds_alternative<Settings>(parsed));
  const Settings& s = std::get<Settings>(parsed);
  EXPECT_EQ(s.scoreSecret, "abcdefghijklmnop");
  EXPECT_EQ(s.defaultCountry, "FR");
  EXPECT_EQ(s.publicUrl, "http://h:1");
  EXPECT_EQ(s.requestsPerSecond, 5);
  EXPECT_EQ(s.maxStreamsPerUser, 3u);
  EXPECT_EQ(s.maxConnectionsPerAddress, 2u);
  EXPECT_EQ(s.idleTimeoutSeconds, 7u);
  EXPECT_EQ(s.ioThreads, 1u);
}

TEST(Settings, RefusesWhatCannotBeRight) {
  for (const char* text : {R"([1])", R"({"score_secret":"short"})",
                           R"({"score_secret":"sixteen chars\u00e9!"})",
                           R"({"requests_per_second":"many"})", R"({"default_country":""})",
                           R"({"io_threads":0})", R"({"max_connections_per_address":0})",
                           R"({"idle_timeout_seconds":0})",
                           R"({"sign_ups_per_address_per_hour":0})", "not json"}) {
    EXPECT_TRUE(std::holds_alternative<std::string>(parseSettings(text))) << text;
  }
}

TEST(Settings, AMissingSecretIsMadeOnceAndKept) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("qv-settings-" + std::to_string(randomNumber() % 1000000000));
  Settings first, second;
  ASSERT_FALSE(completeScoreSecret(first, dir));
  ASSERT_FALSE(completeScoreSecret(second, dir));
  EXPECT_TRUE(isValidScoreSecret(first.scoreSecret));
  EXPECT_EQ(first.scoreSecret, second.scoreSecret);
  EXPECT_EQ(std::filesystem::status(dir / "score_secret").permissions() &
                std::filesystem::perms::others_read,
            std::filesystem::perms::none);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quorvel::server
