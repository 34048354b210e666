/*
 * Synthesises the game's numbered sounds as 16-bit samples. Each recipe function creates a
 * SoundBuffer of fixed length, mixes tones and knocks into it, and returns pcm scaled to its own
 * peak, so the amplitudes inside a recipe set only the balance between its parts. synthesiseSounds
 * runs the recipes from one table at a common sample rate.
 */
#include "game/art/sound_art.h"

#include <functional>

#include "game/art/synth.h"

namespace qv::art {
namespace {

// Pairs of frequency ratio and relative amplitude. The upper ratios 3.01 and 4.2 are slightly off
// whole multiples, which gives a metallic ring.
const std::vector<Partial> kBell{{1, 1}, {2.0, 0.35}, {3.01, 0.12}, {4.2, 0.05}};
const std::vector<Partial> kSoft{{1, 1}, {2, 0.15}, {3, 0.05}};
const std::vector<Partial> kBlip{{1, 1}, {3, 0.2}, {5, 0.06}};

// The length of five decays lets the tone fall to about 0.7 percent before it stops: a decay of
// 0.16 s lasts 0.8 s, unless the buffer ends first.
Tone bell(double start, double freq, double amplitude, double decay) {
  Tone t;
  t.start = start;
  t.freqFrom = t.freqTo = freq;
  t.amplitude = amplitude;
  t.decay = decay;
  t.length = decay * 5;
  t.partials = kBell;
  return t;
}

// The decay is 0.45 of the length, so about a tenth of the level is left at the end;
// SoundBuffer::add fades that remainder out.
Tone sweep(double start, double from, double to, double length, std::vector<Partial> partials) {
  Tone t;
  t.start = start;
  t.freqFrom = from;
  t.freqTo = to;
  t.length = length;
  t.decay = length * 0.45;
  t.attack = 0.004;
  t.amplitude = 0.5;
  t.partials = std::move(partials);
  return t;
}

std::vector<std::int16_t> click(int rate) {
  SoundBuffer b(0.06, rate);
  // The slowest decay of 0.010 s makes the knock 0.07 s long, so the 0.06 s buffer cuts it and the
  // fade in pcm closes it.
  b.add(Knock{0, 0.7, {1900, 3100, 4600}, {0.010, 0.007, 0.004}, 0.5});
  return b.pcm(0.55);
}

// A tick and a tock, one second, made to loop without a seam.
std::vector<std::int16_t> clock(int rate) {
  SoundBuffer b(1.0, rate);
  // The 5 ms lead-in starts the loop on silence. The second knock follows half a second later and
  // has died out by about 0.575 s, so the end is silent too.
  b.add(Knock{0.005, 0.8, {2500, 3800, 5300}, {0.008, 0.006, 0.004}, 0.4});
  b.add(Knock{0.505, 0.7, {1750, 2650, 3900}, {0.010, 0.007, 0.005}, 0.4});
  return b.pcm(0.5);
}

std::vector<std::int16_t> confirmCall(int rate) {
  SoundBuffer b(0.9, rate);
  b.add(bell(0.0, 659.3, 0.5, 0.16));
  b.add(bell(0.16, 880.0, 0.5, 0.18));
  // This bell would ring until 1.42 s; the buffer ends it at 0.9 s.
  b.add(bell(0.32, 1108.7, 0.45, 0.22));
  return b.pcm(0.7);
}

std::vector<std::int16_t> arrival(int rate) {
  SoundBuffer b(0.45, rate);
  // The sweep climbs one octave, and the bell enters 0.04 s before it ends, a fifth above its top
  // note (840 * 1.5 = 1260).
  b.add(sweep(0.0, 420, 840, 0.16, kSoft));
  b.add(bell(0.12, 1260, 0.3, 0.09));
  return b.pcm(0.6);
}

// Wood on felt: a muffled knock.
std::vector<std::int16_t> tile(int rate) {
  SoundBuffer b(0.14, rate);
  b.add(Knock{0, 0.9, {680, 1240, 2080, 2950}, {0.028, 0.018, 0.010, 0.006}, 0.6});
  return b.pcm(0.7);
}

// A tile set down against the chain: a firmer knock and a small settle after it.
std::vector<std::int16_t> tilePlayed(int rate) {
  SoundBuffer b(0.22, rate);
  b.add(Knock{0, 1.0, {520, 980, 1710, 2600}, {0.035, 0.022, 0.014, 0.008}, 0.7});
  b.add(Knock{0.048, 0.45, {760, 1420, 2300}, {0.020, 0.012, 0.007}, 0.5});
  return b.pcm(0.8);
}

std::vector<std::int16_t> yourTurn(int rate) {
  SoundBuffer b(0.75, rate);
  b.add(bell(0.0, 1046.5, 0.5, 0.12));
  b.add(bell(0.12, 1568.0, 0.5, 0.2));
  return b.pcm(0.65);
}

std::vector<std::int16_t> plusOne(int rate) {
  SoundBuffer b(0.16, rate);
  b.add(sweep(0.0, 660, 1000, 0.14, kBlip));
  return b.pcm(0.5);
}

std::vector<std::int16_t> minusOne(int rate) {
  SoundBuffer b(0.16, rate);
  // The same sweep as plusOne with its ends swapped, so the two are told apart by direction.
  b.add(sweep(0.0, 1000, 660, 0.14, kBlip));
  return b.pcm(0.5);
}

std::vector<std::int16_t> pass(int rate) {
  SoundBuffer b(0.55, rate);
  Tone first = sweep(0.0, 392, 380, 0.22, kSoft);
  Tone second = sweep(0.16, 294, 280, 0.36, kSoft);
  // Shorter than the 0.162 s that sweep derives from the length of 0.36 s.
  second.decay = 0.14;
  b.add(first);
  b.add(second);
  return b.pcm(0.6);
}

std::vector<std::int16_t> fives(int rate) {
  SoundBuffer b(0.85, rate);
  const double notes[] = {523.3, 659.3, 784.0, 1046.5};
  // The notes start 70 ms apart and the last one rings longer.
  for (int i = 0; i < 4; ++i) b.add(bell(0.07 * i, notes[i], 0.4, i == 3 ? 0.18 : 0.1));
  // Starts with the last note, one octave above it, as a faint shimmer.
  b.add(bell(0.21, 2093.0, 0.12, 0.12));
  return b.pcm(0.7);
}

std::vector<std::int16_t> matchStart(int rate) {
  SoundBuffer b(1.1, rate);
  const double chord[] = {261.6, 329.6, 392.0, 523.3};
  for (int i = 0; i < 4; ++i) {
    Tone t = bell(0.05 * i, chord[i], 0.3, 0.22);
    // A 30 ms attack and softer partials turn the bell's strike into a swell.
    t.attack = 0.03;
    t.partials = kSoft;
    b.add(t);
  }
  b.add(bell(0.22, 1046.5, 0.25, 0.16));
  b.add(bell(0.22, 1568.0, 0.12, 0.14));
  return b.pcm(0.75);
}

}  // namespace

std::vector<SoundPcm> synthesiseSounds() {
  // Half this rate, 11025 Hz, must stay above every partial or it would fold back as a false
  // pitch. The highest now is 2093 * 4.2, about 8791 Hz.
  constexpr int kRate = 22050;
  struct Recipe {
    int number;
    const char* what;
    std::function<std::vector<std::int16_t>(int)> make;
    bool loops;
  };
  const Recipe recipes[] = {
      {kSoundClick, "button click", click, false},
      {kSoundClock, "wait clock (loops)", clock, true},
      {kSoundConfirmCall, "call to confirm", confirmCall, false},
      {kSoundArrival, "a player arrives", arrival, false},
      {kSoundTile, "tile picked up or settled", tile, false},
      {kSoundYourTurn, "your turn", yourTurn, false},
      {kSoundTilePlayed, "tile played", tilePlayed, false},
      {kSoundPlusOne, "plus one", plusOne, false},
      {kSoundMinusOne, "minus one", minusOne, false},
      {kSoundPass, "pass", pass, false},
      {kSoundFives, "fives scored", fives, false},
      {kSoundMatchStart, "match start", matchStart, false},
  };
  std::vector<SoundPcm> out;
  // Numbers 1 and 2 have no recipe, so a position in the result is not a sound number: the clock
  // is number 3 at index 1. Look sounds up by their number field.
  for (const Recipe& r : recipes) out.push_back({r.number, r.what, r.make(kRate), kRate, r.loops});
  return out;
}

}  // namespace qv::art
