/*
 * Runs the embedded server for real: once to see the settings it fills in, once with a game client
 * signing in through it, and once with an address already set, where it must stay out of the way.
 */
#include "game/embedded_services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/testing/test_support.h"
#include "engine/cloud/auth_client.h"
#include "game/settings.h"

namespace qv::game {
namespace {

TEST(EmbeddedServices, StartsWhenNoServerIsSetAndSharesTheScoreSecret) {
  auto dir = testing::freshFolder("embedded");
  std::string secret;
  {
    // The inner block ends the first server before the second one starts on the same folder.
    nlohmann::json settings = loadSettings(dir, "");
    EmbeddedServices services;
    ASSERT_TRUE(services.startIfUnconfigured(settings, dir));
    EXPECT_TRUE(services.running());
    EXPECT_EQ(settings["server"].get<std::string>().rfind("http://127.0.0.1:", 0), 0u);
    secret = settings["score_secret"];
    EXPECT_EQ(secret.size(), 16u);
  }
  // The next start on the same folder keeps the secret the first one made.
  nlohmann::json again = loadSettings(dir, "");
  EmbeddedServices services;
  ASSERT_TRUE(services.startIfUnconfigured(again, dir));
  EXPECT_EQ(again["score_secret"], secret);
}

TEST(EmbeddedServices, ClientSignsInThroughTheLocalServer) {
  auto options = testing::logicOptions("embedded-signin");
  options.withHttp = true;
  // Declared before the game, so it is destroyed after it and the server outlives its client. The
  // settings must also be filled in before the game is built from them.
  EmbeddedServices services;
  options.settings = loadSettings(options.dataDir, "");
  ASSERT_TRUE(services.startIfUnconfigured(options.settings, options.dataDir));
  Game game(options);
  AuthClient& auth = game.service<AuthClient>();
  auth.signIn();
  // Replies come from another thread in real time; give them up to 20 s.
  for (int i = 0; i < 4000 && auth.userId().empty(); ++i) {
    game.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(auth.userId().empty());
}

TEST(EmbeddedServices, ConfiguredServerIsLeftAlone) {
  auto dir = testing::freshFolder("embedded-configured");
  nlohmann::json settings = loadSettings(dir, "http://example.invalid:1");
  EmbeddedServices services;
  // True means that nothing failed, not that a server was started; running() tells the two apart.
  EXPECT_TRUE(services.startIfUnconfigured(settings, dir));
  EXPECT_FALSE(services.running());
  EXPECT_EQ(settings["server"], "http://example.invalid:1");
}

}  // namespace
}  // namespace qv::game
