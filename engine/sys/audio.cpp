/*
 * Plays numbered mono sounds through SDL_mixer on a fixed set of channels. The device is opened on
 * first need, by a query, an added sound or a play, and only one attempt is made. addSound() turns
 * samples into a mixer chunk, and play() puts it on a free channel or takes one from a less
 * important sound. A record for each channel says what was last started there, and it is checked
 * against the mixer before it is relied on.
 */
#include "engine/sys/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstdio>
#include <map>
#include <set>

#include "engine/sys/mono_wav.h"

namespace qv {

namespace {

constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kDeviceBufferFrames = 1024;
constexpr std::size_t kMaxSamples = 0x3FFF'FFF0;  // keeps the WAV size within 32 bits

struct ChunkDeleter {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

}  // namespace

struct Audio::Impl {
  // What play() last started on a channel. It is not cleared when the sound ends, so playsOurs()
  // must confirm it before use.
  struct ChannelUse {
    int number = -1;
    int priority = 0;
    std::uint64_t started = 0;
  };

  // Stays true after a failure, so later calls return at once without trying the device again.
  bool tried = false;
  bool open = false;
  // A number added while no device is open maps to no chunk, so hasSound still knows it.
  std::map<int, ChunkPtr> sounds;
  std::set<int> reportedMissing;  // one log line per unknown number, not one per play
  std::array<ChannelUse, kChannels> channels{};
  std::uint64_t plays = 0;

  bool ensureOpen() {
    if (tried) return open;
    tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::fprintf(stderr, "quorvel: audio: no sound (%s)\n", SDL_GetError());
      return false;
    }
    if (Mix_OpenAudio(kDeviceRate, MIX_DEFAULT_FORMAT, kDeviceChannels, kDeviceBufferFrames) != 0) {
      std::fprintf(stderr, "quorvel: audio: no sound device (%s)\n", Mix_GetError());
      // Balances the SDL_InitSubSystem() above, as SDL counts the users of a subsystem.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    // An argument of -1 only asks for the count. The number is raised but never lowered, since
    // lowering it would stop channels another user of the mixer may hold.
    if (Mix_AllocateChannels(-1) < kChannels) Mix_AllocateChannels(kChannels);
    open = true;
    return true;
  }

  // The order matters: channels are halted, then chunks are freed while the mixer is still open,
  // and only then does the device close.
  void close() {
    if (!open) return;
    stopAll();
    sounds.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
  }

  Mix_Chunk* chunkOf(int number) const {
    auto it = sounds.find(number);
    return it == sounds.end() ? nullptr : it->second.get();
  }

  // Whether channel `ch` is playing one of our sounds (another Audio may share the device).
  bool playsOurs(int ch) const {
    const ChannelUse& use = channels[static_cast<std::size_t>(ch)];
    // Comparing the chunk as well as the number catches a channel that someone else has since used
    // for a sound of their own.
    if (use.number < 0 || Mix_Playing(ch) == 0) return false;
    Mix_Chunk* chunk = chunkOf(use.number);
    return chunk != nullptr && Mix_GetChunk(ch) == chunk;
  }

  int freeChannel() const {
    for (int ch = 0; ch < kChannels; ++ch) {
      if (Mix_Playing(ch) == 0) return ch;
    }
    return -1;
  }

  // Picks the least important of our sounds below `priority`, and the oldest among equals. For
  // priority 2 against sounds of priority 2, 1 and 1 started as plays 3, 9 and 5, it takes the one
  // from play 5. It gives -1 when nothing is weaker, so equals never displace each other.
  int weakerChannel(int priority) const {
    int found = -1;
    for (int ch = 0; ch < kChannels; ++ch) {
      if (!playsOurs(ch)) continue;
      const ChannelUse& use = channels[static_cast<std::size_t>(ch)];
      if (use.priority >= priority) continue;
      const ChannelUse* best = found < 0 ? nullptr : &channels[static_cast<std::size_t>(found)];
      if (!best || use.priority < best->priority ||
          (use.priority == best->priority && use.started < best->started)) {
        found = ch;
      }
    }
    return found;
  }

  template <class Match>
  void haltWhere(Match match) {
    for (int ch = 0; ch < kChannels; ++ch) {
      if (playsOurs(ch) && match(channels[static_cast<std::size_t>(ch)])) Mix_HaltChannel(ch);
    }
  }

  void stopAll() {
    haltWhere([](const ChannelUse&) { return true; });
  }
};

Audio::Audio() : impl_(std::make_unique<Impl>()) {}

Audio::~Audio() { impl_->close(); }

// Asking this may itself open the device.
bool Audio::available() const { return impl_->ensureOpen(); }

void Audio::addSound(int number, const std::vector<std::int16_t>& samples, int sampleRate) {
  if (samples.empty() || samples.size() > kMaxSamples || sampleRate <= 0) {
    std::fprintf(stderr, "quorvel: audio: sound %d refused (%zu samples at %d Hz)\n", number,
                 samples.size(), sampleRate);
    return;
  }
  if (!impl_->ensureOpen()) {
    impl_->sounds[number] = nullptr;
    return;
  }
  // The mixer converts the WAV into a chunk with its own memory, so this buffer may go when the
  // function returns.
  std::vector<std::uint8_t> wav = monoWav(samples, sampleRate);
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  if (!chunk) {
    std::fprintf(stderr, "quorvel: audio: sound %d not loaded (%s)\n", number, Mix_GetError());
    return;
  }
  // Freeing the sound it replaces halts the channels still playing it.
  impl_->sounds[number] = ChunkPtr(chunk);
}

bool Audio::hasSound(int number) const { return impl_->sounds.count(number) != 0; }

void Audio::play(int number, int priority, bool loop) {
  if (!impl_->ensureOpen()) return;
  Mix_Chunk* chunk = impl_->chunkOf(number);
  if (!chunk) {
    // insert() reports true only the first time a number is seen.
    if (impl_->reportedMissing.insert(number).second)
      std::fprintf(stderr, "quorvel: audio: no sound %d\n", number);
    return;
  }
  // A free channel is preferred, so a playing sound is cut off only when all of them are busy.
  int ch = impl_->freeChannel();
  if (ch < 0) ch = impl_->weakerChannel(priority);
  if (ch < 0) return;  // every channel plays something at least as important
  // A loop count of -1 repeats until halted and 0 plays once. Starting on a busy channel halts
  // what was there.
  ch = Mix_PlayChannel(ch, chunk, loop ? -1 : 0);
  if (ch < 0 || ch >= kChannels) {
    std::fprintf(stderr, "quorvel: audio: sound %d not played (%s)\n", number, Mix_GetError());
    return;
  }
  // The growing play count gives weakerChannel() the order in which sounds started.
  impl_->channels[static_cast<std::size_t>(ch)] = {number, priority, ++impl_->plays};
}

// Halts every channel playing this number, as the same sound may be on several at once. It does
// not open the device, since nothing can be playing before that.
void Audio::stop(int number) {
  if (!impl_->open) return;
  impl_->haltWhere([number](const Impl::ChannelUse& use) { return use.number == number; });
}

void Audio::stopAll() {
  if (impl_->open) impl_->stopAll();
}

bool Audio::isPlaying(int number) const {
  if (!impl_->open) return false;
  for (int ch = 0; ch < kChannels; ++ch) {
    if (impl_->playsOurs(ch) && impl_->channels[static_cast<std::size_t>(ch)].number == number) {
      return true;
    }
  }
  return false;
}

}  // namespace qv
