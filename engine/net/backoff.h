#pragma once

#include <chrono>
#include <cstdint>
#include <random>

namespace qv {

// Waits between attempts at something that keeps failing (a dropped stream, a sign-in the
// network refuses): the first retry at once, then `first`, doubling up to `cap`, each cut by up
// to a fifth at random so that many clients that failed together do not retry together.
class Backoff {
 public:
  using Ms = std::chrono::milliseconds;

  Backoff(Ms first, Ms cap, std::uint32_t seed = 1) : first_(first), cap_(cap), random_(seed) {}

  // The wait before the next attempt; each call counts one more failure.
  Ms next();
  // After a success: the next failure retries at once again.
  void reset() { failures_ = 0; }
  int failures() const { return failures_; }

 private:
  Ms first_;
  Ms cap_;
  int failures_ = 0;
  std::minstd_rand random_;
};

}  // namespace qv
