#pragma once

#include <cstdint>
#include <vector>

namespace qv {

// The bytes of a WAV file holding mono signed 16-bit samples, so SDL_mixer can load PCM made
// in memory and convert it to the device's format.
std::vector<std::uint8_t> monoWav(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace qv
