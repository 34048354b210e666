#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

// Sound synthesis for the kit's numbered sounds: bell-like tones with harmonics, pitch
// sweeps, and knocks of wood made of a few quickly damped resonances.
namespace qv::art {

struct Partial {
  double ratio = 1;      // of the tone's frequency
  double amplitude = 1;  // relative
};

struct Tone {
  double start = 0;     // seconds
  double length = 0.3;  // seconds, envelope included
  double freqFrom = 440;
  double freqTo = 440;  // a sweep when it differs
  double amplitude = 0.5;
  double attack = 0.005;  // seconds
  double decay = 0.15;    // time constant of the fall, seconds
  std::vector<Partial> partials;  // none: a pure tone
};

struct Knock {
  double start = 0;
  double amplitude = 0.8;
  std::vector<double> modes;   // resonance frequencies, Hz
  std::vector<double> decays;  // their time constants, seconds
  double noise = 0.3;          // share of the short noise burst at the strike
};

class SoundBuffer {
 public:
  SoundBuffer(double seconds, int sampleRate = 44100);
  void add(const Tone& tone);
  void add(const Knock& knock);
  // Scaled so the loudest sample reaches `peak` (0..1) of full scale, ends faded to silence.
  std::vector<std::int16_t> pcm(double peak = 0.8) const;
  int sampleRate() const { return rate_; }

 private:
  int rate_;
  std::vector<double> samples_;
  std::uint32_t noiseState_ = 0x9E3779B9u;
};

}  // namespace qv::art
