/*
 * Checks the synthesised sounds by measurement: which numbers exist, how long and loud they are,
 * whether they end quietly, and whether two of them are too much alike. The limits are bounds
 * rather than exact samples, so a recipe can be retuned without touching the tests.
 */
#include "game/art/sound_art.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace qv::art {
namespace {

// Root mean square as a fraction of full scale; an empty sound gives 0.
double rms(const std::vector<std::int16_t>& s) {
  double sum = 0;
  for (std::int16_t v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / s.size()) / 32768.0;
}

// Correlation of the two sounds over their common length, in -1..1.
double similarity(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
  std::size_t n = std::min(a.size(), b.size());
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < n; ++i) {
    ab += static_cast<double>(a[i]) * b[i];
    aa += static_cast<double>(a[i]) * a[i];
    bb += static_cast<double>(b[i]) * b[i];
  }
  // A silent sound has no energy to divide by and counts as unlike everything.
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// GoogleTest builds a new fixture for each test, so every test synthesises its own set.
class SoundArtTest : public ::testing::Test {
 protected:
  std::vector<SoundPcm> sounds = synthesiseSounds();
};

TEST_F(SoundArtTest, EveryNumberThatIsPlayedHasASound) {
  std::set<int> numbers;
  for (const SoundPcm& s : sounds) numbers.insert(s.number);
  EXPECT_EQ(numbers, (std::set<int>{0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

TEST_F(SoundArtTest, SoundsAreAudibleShortAndNeverClip) {
  for (const SoundPcm& s : sounds) {
    SCOPED_TRACE(s.what);
    // An assertion that stops the test, because the next line divides by the rate.
    ASSERT_GT(s.sampleRate, 8000);
    double seconds = static_cast<double>(s.samples.size()) / s.sampleRate;
    EXPECT_GT(seconds, 0.03);
    EXPECT_LE(seconds, s.loops ? 2.0 : 1.2);
    EXPECT_GT(rms(s.samples), 0.01);
    int peak = 0;
    for (std::int16_t v : s.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    // pcm clamps at 32767, so a peak below it shows that nothing was cut off.
    EXPECT_LT(peak, 32767);
    EXPECT_LT(std::abs(s.samples.back()), 200);  // ends quietly: no click when it stops
  }
}

TEST_F(SoundArtTest, NoTwoSoundsAreAlike) {
  // Starting j after i compares each pair once and no sound with itself. The absolute value makes
  // an inverted copy count as alike.
  for (std::size_t i = 0; i < sounds.size(); ++i)
    for (std::size_t j = i + 1; j < sounds.size(); ++j)
      EXPECT_LT(std::abs(similarity(sounds[i].samples, sounds[j].samples)), 0.9)
          << sounds[i].what << " and " << sounds[j].what;
}

TEST_F(SoundArtTest, TheClockLoopsWithoutASeam) {
  for (const SoundPcm& s : sounds) {
    if (s.number != kSoundClock) continue;
    EXPECT_TRUE(s.loops);
    EXPECT_LT(std::abs(s.samples.front()), 200);
    EXPECT_LT(std::abs(s.samples.back()), 200);
    return;
  }
  // Reached only when the loop found no clock, so a missing sound cannot pass unnoticed.
  FAIL() << "no clock sound";
}

}  // namespace
}  // namespace qv::art
