#pragma once
// The pause before a call that failed without an answer is made again: one second, doubling up to
// ten, counted in frames like every timer. An answer resets it, so a service that comes back is
// polled at the usual pace at once.

namespace qv::game {

class RetryPause {
 public:
  static constexpr int kFirstFrames = 30;
  static constexpr int kMaxFrames = 300;

  // The pause before the next attempt; each call counts one more failure.
  int nextFrames();
  void reset() { next_ = kFirstFrames; }

 private:
  int next_ = kFirstFrames;
};

}  // namespace qv::game
