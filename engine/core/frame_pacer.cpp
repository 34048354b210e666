/*
 * Moves a running due time on by one fixed period per frame, so small delays are made up and do
 * not add up.
 */
#include "engine/core/frame_pacer.h"

namespace qv {

FramePacer::FramePacer(Clock::time_point start, int framesPerSecond)
    : period_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / framesPerSecond))),
      next_(start) {}

FramePacer::Clock::time_point FramePacer::afterFrame(Clock::time_point now) {
  next_ += period_;
  if (next_ < now - period_ * kMostFramesBehind) next_ = now;
  return next_;
}

}  // namespace qv
