#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

namespace qv {

// Each texture's present content carries a number no other content of any texture has had, kept
// in the texture's user data, so a drawing that names a texture and its stamp names one picture
// for good, even after the texture is freed and another comes at its address.

// Marks the texture's content as new: call when it is made and whenever it is drawn into or
// updated.
void stampTexture(SDL_Texture* texture);

// The stamp of the texture's present content; 0 for a texture never stamped.
std::uint64_t textureStamp(SDL_Texture* texture);

}  // namespace qv
