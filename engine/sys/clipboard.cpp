#include "engine/sys/clipboard.h"

#include <SDL.h>

#include <cstdio>

namespace qv {

namespace {

// SDL's clipboard needs the video subsystem; without it (headless) the memory one serves.
bool systemReady(bool useSystem) { return useSystem && SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

bool Clipboard::hasText() const {
  if (systemReady(useSystem_)) return SDL_HasClipboardText() == SDL_TRUE;
  return !local_.empty();
}

std::string Clipboard::text() const {
  if (!systemReady(useSystem_)) return local_;
  char* text = SDL_GetClipboardText();
  std::string result = text ? text : "";
  SDL_free(text);
  return result;
}

void Clipboard::setText(const std::string& text) {
  if (systemReady(useSystem_)) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return;
    std::fprintf(stderr, "quorvel: clipboard: %s; kept in memory\n", SDL_GetError());
  }
  local_ = text;
}

}  // namespace qv
