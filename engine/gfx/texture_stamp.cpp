#include "engine/gfx/texture_stamp.h"

#include <atomic>

namespace qv {

namespace {

// Shared by every canvas in the process: stamps stay unique across renderers too.
std::atomic<std::uint64_t> lastStamp{0};

}  // namespace

void stampTexture(SDL_Texture* texture) {
  if (texture == nullptr) return;
  const std::uint64_t stamp = ++lastStamp;
  SDL_SetTextureUserData(texture, reinterpret_cast<void*>(static_cast<std::uintptr_t>(stamp)));
}

std::uint64_t textureStamp(SDL_Texture* texture) {
  if (texture == nullptr) return 0;
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(texture)));
}

}  // namespace qv
