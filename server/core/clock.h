#pragma once

#include <atomic>
#include <cstdint>

namespace qv::server {

// Wall-clock time in milliseconds since 1970-01-01 UTC. Every rule that depends on time
// (token expiry, viewer expiry, room removal, score uuid window, server timestamps) reads it
// through this interface so tests can move time without sleeping.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t nowMs() const = 0;
};

class SystemClock final : public Clock {
 public:
  std::int64_t nowMs() const override;
};

// A clock that stands still until it is moved; safe to move from another thread.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::int64_t startMs) : now_(startMs) {}
  std::int64_t nowMs() const override { return now_.load(); }
  void set(std::int64_t ms) { now_.store(ms); }
  void advance(std::int64_t ms) { now_.fetch_add(ms); }

 private:
  std::atomic<std::int64_t> now_;
};

}  // namespace qv::server
