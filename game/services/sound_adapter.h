#pragma once

#include <optional>

namespace qv::game {

// The sound switch lives in a file: "sound.txt" existing means the sound is off.
inline constexpr const char* kSoundOffFile = "sound.txt";

// Numbered sounds the toolkit itself plays; the other numbers belong to their screens.
inline constexpr int kSoundClick = 0;
inline constexpr int kSoundClock = 3;
inline constexpr int kClickPriority = 100;

// A sound that was started, by its number; none when nothing was started.
using SoundHandle = std::optional<int>;

// 1 when sound is on.
bool Sound_Adapter_get();
// on: delete "sound.txt"; off: create it (holding "1").
void Sound_Adapter_set(bool on);
// Starts the numbered sound while sound is on; returns its handle, or none when off.
SoundHandle Sound_Adapter_play(int sound, int priority, bool loop);
void Sound_Adapter_stop(const SoundHandle& handle);
// The click of every button.
void playClickSound();

}  // namespace qv::game
