#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace qv {

// Numbered sounds from PCM made in memory, through SDL_mixer. Works with SDL's dummy audio
// driver; when no device opens, calls are accepted and do nothing (one log line).
class Audio {
 public:
  // Sounds that can play at once; more take a channel only by priority.
  static constexpr int kChannels = 16;

  Audio();
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  bool available() const;
  // Mono signed 16-bit samples at `sampleRate`; replaces a sound of the same number.
  void addSound(int number, const std::vector<std::int16_t>& samples, int sampleRate);
  bool hasSound(int number) const;
  // Plays on a free channel; when all are busy, takes the channel of the lowest priority
  // below `priority` (the oldest among equals), or plays nothing.
  void play(int number, int priority, bool loop);
  void stop(int number);
  void stopAll();
  bool isPlaying(int number) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qv
