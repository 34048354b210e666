#pragma once

#include <chrono>

namespace qv {

// When each frame of a real-time loop is due: one period after the last, so the loop keeps its
// pace however long a frame took, without racing to catch up after a long stall.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  FramePacer(Clock::time_point start, int framesPerSecond);
  // The time the next frame is due, told the time `now` at which the last frame ended. A time
  // already past means "step again at once".
  Clock::time_point afterFrame(Clock::time_point now);

 private:
  // A loop this far behind gives up the lost frames and restarts its pace from now.
  static constexpr int kMostFramesBehind = 5;

  Clock::duration period_;
  Clock::time_point next_;
};

}  // namespace qv
