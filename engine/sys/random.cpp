#include "engine/sys/random.h"

#include <limits>

namespace qv {

namespace {

std::uint64_t seedFromDevice() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// Uniform in [0, span] by rejection, written out (not std::uniform_int_distribution) so a
// seed gives the same numbers with every standard library.
std::uint64_t drawUpTo(std::mt19937_64& engine, std::uint64_t span) {
  if (span == std::numeric_limits<std::uint64_t>::max()) return engine();
  const std::uint64_t count = span + 1;
  const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                              std::numeric_limits<std::uint64_t>::max() % count;
  std::uint64_t draw;
  do {
    draw = engine();
  } while (draw >= limit);
  return draw % count;
}

}  // namespace

Random::Random() : engine_(seedFromDevice()) {}

void Random::randomize() { engine_.seed(seedFromDevice()); }

int Random::irandom(int n) {
  if (n <= 0) return 0;
  return static_cast<int>(drawUpTo(engine_, static_cast<std::uint64_t>(n)));
}

int Random::irandomRange(int lo, int hi) {
  if (lo > hi) std::swap(lo, hi);
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<std::int64_t>(drawUpTo(engine_, span)));
}

double Random::random(double x) {
  // 53 random bits make every double of [0, 1) equally spaced.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53 * x;
}

}  // namespace qv
