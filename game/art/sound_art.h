#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qv::art {

// The numbered sounds the game plays.
enum SoundNumber : int {
  kSoundClick = 0,
  kSoundClock = 3,
  kSoundConfirmCall = 4,
  kSoundArrival = 5,
  kSoundTile = 6,
  kSoundYourTurn = 7,
  kSoundTilePlayed = 8,
  kSoundPlusOne = 9,
  kSoundMinusOne = 10,
  kSoundPass = 11,
  kSoundFives = 12,
  kSoundMatchStart = 13,
};

struct SoundPcm {
  int number = 0;
  std::string what;
  std::vector<std::int16_t> samples;
  int sampleRate = 0;
  bool loops = false;
};

// Every numbered sound, synthesised.
std::vector<SoundPcm> synthesiseSounds();

}  // namespace qv::art
