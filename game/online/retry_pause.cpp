/*
 * Returns the stored pause and doubles it for next time, capped at kMaxFrames.
 */
#include "game/online/retry_pause.h"

#include <algorithm>

namespace qv::game {

int RetryPause::nextFrames() {
  const int pause = next_;
  next_ = std::min(next_ * 2, kMaxFrames);
  return pause;
}

}  // namespace qv::game
