#pragma once
// The random numbers the rules draw (deals, the boneyard) come from a source the caller owns,
// so a seeded source replays a match exactly and no rules code holds global state.

#include <cstdint>
#include <utility>

namespace qv::rules {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // 64 uniformly distributed bits.
  virtual std::uint64_t next() = 0;
};

// A uniform number in [0, bound); 0 when bound is 0. The multiply-shift method on the top 32 bits
// has a bias below bound / 2^32, far under anything a game of 28 tiles can show.
inline std::uint32_t Random_below(RandomSource& random, std::uint32_t bound) {
  const std::uint64_t high = random.next() >> 32;
  return static_cast<std::uint32_t>((high * bound) >> 32);
}

// Uniform numbers below small bounds, two from every 64 bits of the source (each half by multiply-shift,
// bias below bound / 2^32): a shuffle of 28 tiles takes 14 calls of the source instead of 27.
class RandomDraws {
 public:
  explicit RandomDraws(RandomSource& source) : source_(source) {}
  std::uint32_t below(std::uint32_t bound) {
    std::uint64_t half;
    if (spare_) {
      half = word_ & 0xffffffffu;
      spare_ = false;
    } else {
      word_ = source_.next();
      half = word_ >> 32;
      spare_ = true;
    }
    return static_cast<std::uint32_t>((half * bound) >> 32);
  }

 private:
  RandomSource& source_;
  std::uint64_t word_ = 0;
  bool spare_ = false;
};

// Forward Fisher-Yates: position i takes a uniform pick among positions i.., so the first k places of
// a shuffle are final as soon as they are drawn.
template <class T>
void Random_shuffle(RandomDraws& draws, T* items, int n) {
  for (int i = 0; i + 1 < n; ++i) {
    const int j = i + static_cast<int>(draws.below(static_cast<std::uint32_t>(n - i)));
    std::swap(items[i], items[j]);
  }
}

// xoshiro256**: small, fast and with 256 bits of state, enough to reach every order of 28 tiles.
class Xoshiro256 final : public RandomSource {
 public:
  // The four state words are filled from the seed with splitmix64.
  explicit Xoshiro256(std::uint64_t seed);
  std::uint64_t next() override;

 private:
  std::uint64_t s_[4];
};

}  // namespace qv::rules
