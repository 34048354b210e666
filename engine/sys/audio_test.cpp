/*
 * Checks the sound player without real hardware: tones are made in memory, played by number, and
 * the outcome is read back through isPlaying and hasSound. The driver is chosen by an environment
 * variable that the whole process shares, so the last test, which names a driver that does not
 * exist, ends by selecting the dummy one again.
 */
#include "engine/sys/audio.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

namespace qv {
namespace {

constexpr int kRate = 22050;

std::vector<std::int16_t> tone(double seconds, double hertz) {
  // Four seconds give 4 * 22050 = 88200 samples.
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // A peak of 8000 stays well inside the signed 16-bit range, so the cast cannot overflow.
    samples[i] = static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * hertz * i / kRate));
  }
  return samples;
}

// Sounds last seconds, far longer than a test takes, so "playing" never depends on timing.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture's Audio member is already constructed when SetUp runs, so the driver is named
    // after the constructor but before the first call on the object.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(audio.available());
  }
  Audio audio;
};

TEST_F(AudioTest, PlaysStopsAndStopsAll) {
  audio.addSound(0, tone(4, 880), kRate);
  audio.addSound(3, tone(4, 440), kRate);
  EXPECT_TRUE(audio.hasSound(0));
  EXPECT_FALSE(audio.hasSound(1));

  audio.play(0, 0, false);
  audio.play(3, 0, true);
  EXPECT_TRUE(audio.isPlaying(0));
  EXPECT_TRUE(audio.isPlaying(3));
  audio.stop(0);
  EXPECT_FALSE(audio.isPlaying(0));
  EXPECT_TRUE(audio.isPlaying(3));
  audio.stopAll();
  EXPECT_FALSE(audio.isPlaying(3));

  audio.play(1, 0, false);  // unknown number: nothing happens
  EXPECT_FALSE(audio.isPlaying(1));
}

TEST_F(AudioTest, ReplacingASoundStopsTheOldOne) {
  audio.addSound(5, tone(4, 440), kRate);
  audio.play(5, 0, true);
  audio.addSound(5, tone(4, 660), kRate);
  EXPECT_FALSE(audio.isPlaying(5));
  audio.play(5, 0, false);
  EXPECT_TRUE(audio.isPlaying(5));
}

TEST_F(AudioTest, AHigherPriorityTakesTheChannelOfTheLowestLowerOne) {
  // Every channel busy: sound 100 + i at priority 2, except one at priority 0 and one at 1.
  for (int i = 0; i < Audio::kChannels; ++i) {
    audio.addSound(100 + i, tone(4, 200 + i), kRate);
    audio.play(100 + i, i == 4 ? 0 : i == 9 ? 1 : 2, true);
  }
  audio.addSound(1, tone(4, 300), kRate);
  audio.addSound(2, tone(4, 350), kRate);
  audio.addSound(3, tone(4, 400), kRate);

  audio.play(1, 2, false);  // takes the priority-0 channel, not the priority-1 one
  EXPECT_TRUE(audio.isPlaying(1));
  EXPECT_FALSE(audio.isPlaying(104));
  EXPECT_TRUE(audio.isPlaying(109));

  // Sound 109 now holds the lowest priority, 1, and an equal priority does not take a channel.
  audio.play(2, 1, false);  // nothing lower than 1 is left
  EXPECT_FALSE(audio.isPlaying(2));

  audio.play(3, 5, false);
  EXPECT_TRUE(audio.isPlaying(3));
  EXPECT_FALSE(audio.isPlaying(109));
  // The fourteen sounds at priority 2 must outlive both takeovers.
  for (int i = 0; i < Audio::kChannels; ++i) {
    if (i != 4 && i != 9) {
      EXPECT_TRUE(audio.isPlaying(100 + i)) << i;
    }
  }
}

TEST(AudioWithoutDevice, AcceptsCallsAndPlaysNothing) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Audio audio;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(audio.available());
  audio.addSound(0, tone(1, 440), kRate);
  audio.play(0, 0, true);
  audio.stopAll();
  const std::string log = ::testing::internal::GetCapturedStderr();
  // The sound is registered even though it cannot be heard.
  EXPECT_TRUE(audio.hasSound(0));
  EXPECT_FALSE(audio.isPlaying(0));
  // Three calls that need a device, and available() before them, share a single log line.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace qv
