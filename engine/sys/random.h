#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace qv {

// The game's random numbers: seedable for tests and replays, reseeded from the system's
// random source otherwise.
class Random {
 public:
  Random();  // seeded from std::random_device
  explicit Random(std::uint64_t seed) : engine_(seed) {}

  void seed(std::uint64_t seed) { engine_.seed(seed); }
  void randomize();
  // Uniform integer in [0, n]; 0 when n <= 0.
  int irandom(int n);
  // Uniform integer in [lo, hi] (either order).
  int irandomRange(int lo, int hi);
  // Uniform real in [0, x).
  double random(double x);

  template <class T>
  void shuffle(std::vector<T>& items) {
    // Fisher-Yates with our own draws, so the order depends only on the seed.
    for (std::size_t i = items.size(); i > 1; --i) {
      auto j = static_cast<std::size_t>(irandom(static_cast<int>(i - 1)));
      std::swap(items[i - 1], items[j]);
    }
  }

  std::mt19937_64& engine() { return engine_; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace qv
