#pragma once
// The random numbers the rules draw (deals, the boneyard) come from a source the caller owns,
// so a seeded source replays a match exactly and no rules code holds global state.

#include <cstdint>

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
