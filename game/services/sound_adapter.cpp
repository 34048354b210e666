/*
 * Keeps the sound switch on disk and gates playback on it. The file is looked up at every play, so
 * a change takes hold with the next sound. Stopping is not gated, so a sound begun earlier can
 * still be stopped after the switch goes off.
 */
#include "game/services/sound_adapter.h"

#include "engine/core/game.h"
#include "engine/base/log.h"
#include "engine/io/data_folder.h"
#include "engine/sys/audio.h"

namespace qv::game {

bool Sound_Adapter_get() { return !Game::current().files().exists(kSoundOffFile); }

void Sound_Adapter_set(bool on) {
  DataFolder& files = Game::current().files();
  if (on) {
    // Checking first makes a repeated "on" do nothing and log nothing.
    if (files.exists(kSoundOffFile) && !files.remove(kSoundOffFile))
      logLine("sound", "could not delete sound.txt; sound stays off");
  } else if (!files.exists(kSoundOffFile) && !files.writeText(kSoundOffFile, "1")) {
    logLine("sound", "could not write sound.txt; sound stays on");
  }
}

SoundHandle Sound_Adapter_play(int number, int priority, bool loop) {
  if (!Sound_Adapter_get()) return std::nullopt;
  Game::current().audio().play(number, priority, loop);
  return number;
}

void Sound_Adapter_stop(const SoundHandle& handle) {
  if (handle) Game::current().audio().stop(*handle);
}

void playClickSound() { Sound_Adapter_play(kSoundClick, kClickPriority, false); }

}  // namespace qv::game
