/*
 * Feeds argument lists to parseCommandLine and checks the fields it fills, the defaults it adds
 * and the input it refuses. The accepted cases first require an empty error, because the fields
 * mean nothing after a failed parse. framesKeepRealTime is tested on parsed lines rather than on
 * hand-made ones, so its table covers the parser as well.
 */
#include "game/command_line.h"

#include <gtest/gtest.h>

namespace qv::game {
namespace {

TEST(CommandLine, ReadsEveryOption) {
  auto r = parseCommandLine({"--headless", "--frames", "30000", "--start", "vscpu:2:9", "--autoplay",
                             "--data-dir", "/tmp/q", "--lang", "ru", "--screenshot", "x.png",
                             "--server", "http://127.0.0.1:9", "--seed", "7", "--screen", "gallery",
                             "--size", "900x700"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.line.headless);
  // An empty optional is unequal to any number, so this comparison also proves that the option was
  // read.
  EXPECT_EQ(r.line.frames, 30000);
  EXPECT_EQ(r.line.startRules, 2);
  EXPECT_EQ(r.line.startStage, 9);
  EXPECT_TRUE(r.line.autoplay);
  EXPECT_EQ(r.line.dataDir, "/tmp/q");
  EXPECT_EQ(r.line.lang, "ru");
  EXPECT_EQ(r.line.screenshot, "x.png");
  EXPECT_EQ(r.line.server, "http://127.0.0.1:9");
  EXPECT_EQ(r.line.seed, 7u);
  EXPECT_EQ(r.line.screen, "gallery");
  EXPECT_EQ(r.line.size, (WindowSize{900, 700}));
}

TEST(CommandLine, ReadsAnOnlineStartToCreateOrJoinARoom) {
  auto created = parseCommandLine({"--start", "online:create:2:3"});
  ASSERT_EQ(created.error, "");
  ASSERT_TRUE(created.line.startOnline);
  EXPECT_TRUE(created.line.startOnline->create);
  EXPECT_EQ(created.line.startOnline->rules, 2);
  EXPECT_EQ(created.line.startOnline->players, 3);
  // An online start leaves the vscpu fields empty, so the two kinds of start can be told apart.
  EXPECT_FALSE(created.line.startRules);

  auto joined = parseCommandLine({"--start", "online:join:ab3k9"});
  ASSERT_EQ(joined.error, "");
  ASSERT_TRUE(joined.line.startOnline);
  EXPECT_FALSE(joined.line.startOnline->create);
  // The code was given in lower case; the parser raises it, and digits stay as they are.
  EXPECT_EQ(joined.line.startOnline->roomID, "AB3K9");
}

// No --frames is given, so the count of 1 comes from the parser's own default for screenshots.
TEST(CommandLine, ScreenshotAloneRunsOneFrame) {
  EXPECT_EQ(parseCommandLine({"--screenshot", "a.png"}).line.frames, 1);
}

TEST(CommandLine, FramesKeepRealTimeOnlyWhenMeetingOthersOnline) {
  struct Case {
    std::vector<std::string> args;
    bool realTime;
  };
  // A server or an online start is enough for real time, with or without a window. The two
  // screenshot rows have one of these as well and still expect false, which pins down that the
  // screenshot wins.
  const std::vector<Case> cases = {
      {{"--headless", "--frames", "9"}, false},
      {{"--headless", "--frames", "9", "--start", "vscpu:0:1", "--autoplay"}, false},
      {{"--headless", "--frames", "9", "--server", "http://127.0.0.1:9"}, true},
      {{"--headless", "--frames", "9", "--start", "online:create:0:2"}, true},
      {{"--headless", "--frames", "9", "--start", "online:join:AB3K9", "--autoplay"}, true},
      {{"--headless", "--start", "online:join:AB3K9", "--screenshot", "a.png"}, false},
      {{"--server", "http://127.0.0.1:9", "--screenshot", "a.png"}, false},
      {{"--frames", "9", "--server", "http://127.0.0.1:9"}, true},
      {{"--frames", "9"}, false},
  };
  for (const auto& c : cases) {
    const auto r = parseCommandLine(c.args);
    ASSERT_EQ(r.error, "");
    // The arguments are joined only to show in a failure message which row went wrong.
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    EXPECT_EQ(framesKeepRealTime(r.line), c.realTime) << line;
  }
}

TEST(CommandLine, RefusesBadInputWithAReason) {
  // Each row breaks one rule. "--frames" alone lacks its value, "12x" has a tail after the number,
  // and 0 and -3 lie below the minimum of 1. "vscpu:3:1" and "vscpu:1:25" are just past the
  // highest rules and stage. "online" without its colon matches neither prefix, and "AB-12" fails
  // on the dash.
  const std::vector<std::vector<std::string>> bad = {
      {"--frobnicate"},          {"--frames"},           {"--frames", "-3"},
      {"--frames", "12x"},       {"--frames", "0"},      {"--start", "vscpu:3:1"},
      {"--start", "vscpu:1:25"}, {"--start", "online"},  {"--start", "vscpu:1"},
      {"--lang", "fr"},          {"--server", "ftp://x"}, {"--seed", "abc"},
      {"--data-dir", ""},        {"--size", "900"},      {"--size", "0x700"},
      {"--start", "online:create:3:2"}, {"--start", "online:create:1:5"}, {"--start", "online:create:1"},
      {"--start", "online:join:"},      {"--start", "online:join:AB-12"}, {"--start", "online:leave:AB"},
  };
  for (const auto& args : bad) {
    auto r = parseCommandLine(args);
    EXPECT_FALSE(r.error.empty()) << args.front() << (args.size() > 1 ? " " + args[1] : "");
  }
}

}  // namespace
}  // namespace qv::game
