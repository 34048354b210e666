/*
 * Checks that Random repeats its sequence for a seed, keeps to its bounds and shuffles without
 * bias. Apart from the reseeding test, which draws on the system's random source, the seeds are
 * fixed, so a statistical check gives the same result on each run.
 */
#include "engine/sys/random.h"

#include <algorithm>
#include <map>
#include <numeric>

#include <gtest/gtest.h>

namespace qv {
namespace {

std::vector<int> draws(Random& random, int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(random.irandom(1'000'000));
  return out;
}

TEST(Random, SameSeedSameSequence) {
  Random a(20240601), b(20240601), c(20240602);
  const auto first = draws(a, 64);
  EXPECT_EQ(first, draws(b, 64));
  EXPECT_NE(first, draws(c, 64));
  // Reseeding must restart the sequence from its beginning, though a has already drawn 64 numbers.
  a.seed(20240601);
  EXPECT_EQ(draws(a, 64), first);
}

TEST(Random, RandomizeLeavesTheSeededSequence) {
  Random a(7), b(7);
  b.randomize();
  // Eight draws from about a million values each make a match by chance practically impossible.
  EXPECT_NE(draws(a, 8), draws(b, 8));
}

TEST(Random, IntegersStayInsideTheirInclusiveBounds) {
  struct Case {
    int lo, hi;
  };
  // {5, -2} has its bounds reversed, and {0, 0} and {10, 10} leave a single possible value.
  const Case ranges[] = {{0, 0}, {0, 1}, {0, 6}, {-3, 3}, {5, -2}, {10, 10}};
  Random random(1);
  for (const Case& range : ranges) {
    const int lo = std::min(range.lo, range.hi), hi = std::max(range.lo, range.hi);
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) ++seen[random.irandomRange(range.lo, range.hi)];
    // The map is sorted by key, so its first and last entries are the smallest and largest draws.
    // The widest range has 8 values, so 2000 draws practically cannot miss one.
    EXPECT_EQ(seen.begin()->first, lo) << range.lo << ".." << range.hi;
    EXPECT_EQ(seen.rbegin()->first, hi) << range.lo << ".." << range.hi;
    EXPECT_EQ(static_cast<int>(seen.size()), hi - lo + 1) << "every value turns up";
  }
  for (int n : {-5, 0}) EXPECT_EQ(random.irandom(n), 0);
  for (int i = 0; i < 2000; ++i) {
    const int value = random.irandom(6);
    ASSERT_TRUE(value >= 0 && value <= 6) << value;
    const int wide = random.irandomRange(INT_MIN, INT_MAX);
    (void)wide;  // the full int range must not overflow
    const double real = random.random(2.5);
    ASSERT_TRUE(real >= 0 && real < 2.5) << real;
  }
}

TEST(Random, ShuffleIsAUniformPermutation) {
  Random random(99);
  std::vector<int> tiles(28);
  std::iota(tiles.begin(), tiles.end(), 0);
  auto shuffled = tiles;
  random.shuffle(shuffled);
  EXPECT_NE(shuffled, tiles);
  EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), tiles.begin()));

  // All 24 orders of four items, 24000 shuffles: chi-square over 23 degrees of freedom has
  // mean 23; 80 lies beyond p = 1e-7, and with a fixed seed the outcome is fixed anyway.
  constexpr int kRuns = 24000;
  std::map<std::vector<int>, int> counts;
  for (int run = 0; run < kRuns; ++run) {
    std::vector<int> items{0, 1, 2, 3};
    random.shuffle(items);
    ++counts[items];
  }
  // Checked first because an order that never came up has no entry, and the sum below would leave
  // it out.
  ASSERT_EQ(counts.size(), 24u);
  const double expected = kRuns / 24.0;
  double chiSquare = 0;
  for (const auto& [order, count] : counts) {
    // Each order is expected 1000 times, so a count of 1050 adds 2500 / 1000 = 2.5.
    chiSquare += (count - expected) * (count - expected) / expected;
  }
  EXPECT_LT(chiSquare, 80.0);
}

}  // namespace
}  // namespace qv
