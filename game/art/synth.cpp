/*
 * Mixes tones and knocks into a buffer of doubles and converts the sum to 16-bit samples. Both add
 * overloads sum onto what is there and drop whatever runs past the end, so parts may overlap
 * freely. Levels are settled only in pcm, which scales the whole mix.
 */
#include "game/art/synth.h"

#include <algorithm>
#include <cmath>

namespace qv::art {
namespace {

constexpr double kTwoPi = 6.28318530717958647692;

// A linear rise, then an exponential fall. With attack 0 the division is never reached.
double envelope(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / std::max(decay, 1e-4));
}

}  // namespace

SoundBuffer::SoundBuffer(double seconds, int sampleRate)
    : rate_(sampleRate), samples_(static_cast<std::size_t>(std::max(seconds, 0.0) * sampleRate), 0.0) {}

void SoundBuffer::add(const Tone& tone) {
  std::size_t first = static_cast<std::size_t>(tone.start * rate_);
  std::size_t count = static_cast<std::size_t>(tone.length * rate_);
  // Phase is accumulated step by step so that a changing frequency bends the wave without jumps.
  double phase = 0;
  for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    double t = static_cast<double>(i) / rate_;
    double progress = static_cast<double>(i) / std::max<std::size_t>(count, 1);
    // Geometric, so the pitch moves evenly to the ear: 420 to 840 Hz passes 594 at the midpoint.
    // Both frequencies must be positive.
    double freq = tone.freqFrom * std::pow(tone.freqTo / tone.freqFrom, progress);
    phase += kTwoPi * freq / rate_;
    double v = 0;
    if (tone.partials.empty()) v = std::sin(phase);
    for (const Partial& p : tone.partials) v += p.amplitude * std::sin(phase * p.ratio);
    // A short fade at the very end so a cut tone never clicks.
    double tail = std::min(1.0, static_cast<double>(count - i) / (0.004 * rate_));
    samples_[first + i] += tone.amplitude * envelope(t, tone.attack, tone.decay) * tail * v;
  }
}

void SoundBuffer::add(const Knock& knock) {
  std::size_t first = static_cast<std::size_t>(knock.start * rate_);
  double longest = 0;
  for (double d : knock.decays) longest = std::max(longest, d);
  // After seven time constants under 0.1 percent is left. A knock without decays adds nothing.
  std::size_t count = static_cast<std::size_t>(longest * 7 * rate_);
  double low = 0;
  for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    double t = static_cast<double>(i) / rate_;
    double v = 0;
    for (std::size_t m = 0; m < knock.modes.size(); ++m) {
      double decay = m < knock.decays.size() ? knock.decays[m] : 0.02;
      v += std::exp(-t / decay) * std::sin(kTwoPi * knock.modes[m] * t) / (1.0 + m * 0.6);
    }
    // The strike: a few milliseconds of softened noise, as felt takes the edge off.
    noiseState_ = noiseState_ * 1664525u + 1013904223u;
    // The top 24 bits, mapped to -1..1. The state carries on between knocks, so they differ within
    // a buffer, yet a new buffer repeats the same samples.
    double white = (static_cast<double>(noiseState_ >> 8) / (1u << 24)) * 2 - 1;
    low += (white - low) * 0.35;
    v += knock.noise * low * std::exp(-t / 0.002);
    samples_[first + i] += knock.amplitude * v;
  }
}

std::vector<std::int16_t> SoundBuffer::pcm(double peak) const {
  double loudest = 0;
  for (double s : samples_) loudest = std::max(loudest, std::abs(s));
  // A silent buffer keeps gain 0 instead of dividing by zero.
  double gain = loudest > 0 ? peak / loudest : 0;
  std::vector<std::int16_t> out(samples_.size());
  std::size_t fade = std::min<std::size_t>(samples_.size(), static_cast<std::size_t>(0.003 * rate_));
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    double v = samples_[i] * gain;
    // The factor starts at 1 and ends at 1 / fade: at 22050 Hz the fade is 66 samples.
    if (i + fade >= samples_.size() && fade > 0) v *= static_cast<double>(samples_.size() - i) / fade;
    out[i] = static_cast<std::int16_t>(std::clamp(v, -1.0, 1.0) * 32767);
  }
  return out;
}

}  // namespace qv::art
