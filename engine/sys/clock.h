#pragma once

#include <cstdint>
#include <optional>

namespace qv {

// UTC wall time in milliseconds since 1970. Tests fix it with set() and move it with
// advance(); game logic counts frames and reads this only for dates and time stamps.
class Clock {
 public:
  std::int64_t nowMs() const;
  void set(std::int64_t ms) { fixed_ = ms; }
  void advance(std::int64_t ms) {
    if (fixed_) *fixed_ += ms;
  }
  void useSystemTime() { fixed_.reset(); }

 private:
  std::optional<std::int64_t> fixed_;
};

}  // namespace qv
